/*
 * Checks the camera of a running match: temporary targets, the zoom while the serve bar runs, the
 * view after the first stroke, and shakes. Each temporary switch runs on its own clock: it keeps
 * the target and smoothing it found, gives the target back after its hold time, and the smoothing
 * about a second later. Overlapping switches do not cancel one another, so the order of their
 * restores decides what the camera is left with.
 */
#include "MatchFixture.h"
#include <gtest/gtest.h>

TEST(Camera, NestedSwitchesRestoreWhatEachFoundAtItsStart) {
    MatchFixture match;
    match.Frames(1);
    CameraMovement& cam = match.camera();
    engine::Ref<engine::Transform> usual = cam.camTarget;
    float usualSmooth = cam.smoothness;
    engine::Ref<engine::Transform> a = &match.Find("Score Cam Target")->transform();
    engine::Ref<engine::Transform> b = &match.Find("Opponent")->transform();

    // 1.5 is the time in seconds until the target goes back, and 0.5 the smoothing used from now
    // on.
    cam.SwitchTargetTemp(a, 1.5f, 0.5f);
    EXPECT_EQ(cam.camTarget, a);
    match.Step(0.5f);
    // This switch finds the first one's target and its smoothing of 0.5, so those are what it
    // later puts back, not the usual ones.
    cam.SwitchTargetTemp(b, 1.5f, 0.3f);
    EXPECT_EQ(cam.camTarget, b);
    match.Step(1.05f);  // t = 1.55: the first switch gives back the usual target
    EXPECT_EQ(cam.camTarget, usual);
    match.Step(0.5f);  // t = 2.05: the second gives back what it found, the first's target
    EXPECT_EQ(cam.camTarget, a);
    match.Step(0.5f);  // t = 2.55: the first restores its smoothing
    EXPECT_FLOAT_EQ(cam.smoothness, usualSmooth);
    match.Step(0.5f);  // t = 3.05: the second restores the one it found
    EXPECT_FLOAT_EQ(cam.smoothness, 0.5f);
}

TEST(Camera, ASingleSwitchReturnsToTheUsualTarget) {
    MatchFixture match;
    match.Frames(1);
    CameraMovement& cam = match.camera();
    engine::Ref<engine::Transform> usual = cam.camTarget;
    float usualSmooth = cam.smoothness;
    cam.SwitchTargetTemp(&match.Find("Score Cam Target")->transform(), 1.5f, 0.5f);
    EXPECT_FLOAT_EQ(cam.smoothness, 0.5f);
    match.Step(1.55f);
    EXPECT_EQ(cam.camTarget, usual);
    EXPECT_FLOAT_EQ(cam.smoothness, 0.5f);
    match.Step(1.0f);
    EXPECT_FLOAT_EQ(cam.smoothness, usualSmooth);
}

TEST(Camera, ZoomWhileTheBarRunsCancelsAtTheServe) {
    MatchFixture match;
    CameraMovement& cam = match.camera();
    // Read before the first frame, because that frame starts the bar and the height is already
    // multiplied when it ends.
    float height = cam.height;
    match.Frames(1);  // the bar starts
    EXPECT_FLOAT_EQ(cam.height, height * cam.zoomHeightMultiplier);
    match.PlayerServe(0.5f);
    EXPECT_FLOAT_EQ(cam.height, height);
}

TEST(Camera, KeepsItsOpeningViewUntilTheFirstStrokeThenFollows) {
    MatchFixture match;
    match.Frames(1);
    CameraMovement& cam = match.camera();
    glm::vec3 opening = cam.transform().position();
    // A whole second without a stroke must leave the position exactly equal, so even a slow drift
    // toward the target would fail.
    match.Step(1.0f);
    EXPECT_EQ(cam.transform().position(), opening);
    match.PlayerServe(0.5f);
    match.Step(2.0f);
    EXPECT_GE(cam.transform().localEulerAngles().x, 37.0f);  // tilted down onto the court
    glm::vec3 t = cam.camTarget->position();
    glm::vec3 p = cam.transform().position();
    EXPECT_NEAR(p.z, t.z - cam.distance, 0.3f);
    EXPECT_NEAR(p.y, t.y + cam.height, 0.3f);
    // A target at x = 0 gives -180 + 360 = 180. The added 360 keeps small negative angles out of
    // fmod, which would keep their sign, while the angle read back is compared on a scale from 0
    // to 360.
    EXPECT_NEAR(cam.transform().eulerAngles().y, std::fmod(t.x * cam.rotationForce - 180 + 360, 360.0f), 0.5f);
}

TEST(Camera, ShakesAddUp) {
    MatchFixture match;
    match.Frames(1);
    CameraMovement& cam = match.camera();
    // With no target the camera does not follow anything, so a change of position can be put down
    // to the shakes.
    cam.camTarget.Reset();
    glm::vec3 start = cam.transform().position();
    cam.StartRoutine(cam.Shake(0.1f, 0.0f));
    match.Frames(3);
    EXPECT_EQ(cam.transform().position(), start);  // no amount, no jolt
    cam.StartRoutine(cam.Shake(0.2f, 0.5f));
    cam.StartRoutine(cam.Shake(0.2f, 0.5f));
    match.Frames(1);
    glm::vec3 d = cam.transform().position() - start;
    EXPECT_GT(glm::length(d), 0.0f);
    EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f);  // two jolts of at most 0.5 each
    // Outlasts both shakes of 0.2 s. The later check compares with where the camera came to rest
    // and not with the start, so it asks for stillness, not for a return.
    match.Step(0.5f);
    glm::vec3 settled = cam.transform().position();
    match.Frames(5);
    EXPECT_EQ(cam.transform().position(), settled);  // both over
}
