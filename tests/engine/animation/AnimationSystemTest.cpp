/*
 * Runs animation controllers inside a harness and checks what their clips do to transforms, text,
 * images, cameras and canvas groups. A test picks a state set by name in states, sets triggers,
 * bools and numbers on the controller as game code would, steps time, and then reads
 * currentState() or the animated component. The state sets are looked up by name and not defined
 * here, so the step lengths and thresholds depend on their data. Where clips move parts of a
 * figure, those parts are entities below the one with the controller.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <glm/gtc/quaternion.hpp>
#include <functional>
#include <set>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the factor 2: for a quarter turn it is 0.7071, acos gives 45 degrees and the result is 90.
    // abs treats q and -q as the same rotation, and min keeps a rounded 1.0000001 from making acos
    // return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// The player as the match scene holds it: the game moves the root, the clips move the body
// and the racket below it.
struct CharacterFixture {
    engine::testing::Harness h;
    Entity& root = h.runtime.CreateEntity("Player");
    AnimationController& anim = root.AddComponent<AnimationController>();
    // The names matter: clip tracks find their entity by a path from the controller's entity.
    Entity& body = h.runtime.CreateEntity("Character", &root.transform());
    Entity& racket = h.runtime.CreateEntity("Racket", &body.transform());

    CharacterFixture() {
        anim.states = "Character";
        root.transform().SetLocalPosition({1, 0, 8});
        root.transform().SetLocalEulerAngles({0, 180, 0});
        racket.transform().SetLocalPosition({0.45f, 1.0f, 0.1f});
        // Lets the controller enter its start state before a test sets anything.
        h.Frame();
    }
};

}  // namespace

TEST(AnimationSystem, CharacterStatesFollowTheGamesTriggersAndBools) {
    CharacterFixture f;
    EXPECT_EQ(f.anim.currentState(), "Idle");
    // The rows run in order on one character, and each starts in the state the last one left. In
    // the final row Right is still false from the second, so walking goes left.
    struct Step {
        const char* what;
        std::function<void(AnimationController&)> act;
        float seconds;
        const char* state;
    } steps[] = {
        {"walk to the right", [](auto& a) { a.SetBool("Right", true), a.SetBool("Moving", true); }, 0.1f, "Walk right"},
        {"turn to the left", [](auto& a) { a.SetBool("Right", false); }, 0.1f, "Walk left"},
        {"stop", [](auto& a) { a.SetBool("Moving", false); }, 0.1f, "Idle"},
        {"stroke", [](auto& a) { a.SetTrigger("Hit right"); }, 0.02f, "Hit right"},
        {"stroke over", [](auto&) {}, 0.6f, "Idle"},
        {"serve", [](auto& a) { a.SetTrigger("Serve"); }, 0.02f, "Serve"},
        {"serve over", [](auto&) {}, 0.7f, "Idle"},
        {"power serve", [](auto& a) { a.SetTrigger("Power serve"); }, 0.02f, "Power serve"},
        {"a stroke interrupts the serve", [](auto& a) { a.SetTrigger("Hit right"); }, 0.02f, "Hit right"},
        {"walking after a stroke", [](auto& a) { a.SetBool("Moving", true); }, 0.8f, "Walk left"},
    };
    for (const auto& s : steps) {
        s.act(f.anim);
        f.h.Step(s.seconds);
        EXPECT_EQ(f.anim.currentState(), s.state) << s.what;
    }
    // The state machine took every trigger; the record of what the game asked for stays.
    EXPECT_FALSE(f.anim.IsTriggerPending("Hit right"));
    EXPECT_FALSE(f.anim.IsTriggerPending("Serve"));
    // Set in the stroke row and again in the row that interrupts the serve.
    EXPECT_EQ(f.anim.TriggerCount("Hit right"), 2);
}

TEST(AnimationSystem, ClipsMoveTheBodyAndRacketButNeverTheRootTheGameMoves) {
    CharacterFixture f;
    glm::vec3 rootPos = f.root.transform().localPosition();
    glm::quat rootRot = f.root.transform().localRotation();
    glm::quat racketRest = f.racket.transform().localRotation();

    f.anim.SetTrigger("Hit right");
    f.h.Step(0.12f);  // the back swing
    EXPECT_GT(AngleBetween(f.racket.transform().localRotation(), racketRest), 45.0f);
    // glm::quat(1, 0, 0, 0) has w first and is no rotation; the fixture gives the body none of its
    // own.
    EXPECT_GT(AngleBetween(f.body.transform().localRotation(), glm::quat(1, 0, 0, 0)), 20.0f);
    f.anim.SetBool("Moving", true);
    // A second is enough for the stroke to finish, so the frames sampled below show walking only.
    f.h.Step(1.0f);
    EXPECT_EQ(f.root.transform().localPosition(), rootPos);
    EXPECT_EQ(f.root.transform().localRotation(), rootRot);
    // Walking bobs the body up and down around where the template put it.
    float low = 1, high = -1;
    // 1 and -1 lie outside the heights expected here, so the first sample replaces both. Taking
    // the extremes over 40 frames avoids depending on where in the bob a single frame falls.
    for (int i = 0; i < 40; ++i) {
        f.h.Frame();
        low = std::min(low, f.body.transform().localPosition().y);
        high = std::max(high, f.body.transform().localPosition().y);
    }
    EXPECT_NEAR(low, 0.0f, 0.01f);
    EXPECT_GT(high, 0.04f);
    // The racket keeps its place in the hand: clips only turn it.
    EXPECT_EQ(f.racket.transform().localPosition(), glm::vec3(0.45f, 1.0f, 0.1f));
}

TEST(AnimationSystem, InterfaceEffectsReachTheAlphaAndScaleTheirClipsSay) {
    engine::testing::Harness h;
    auto& banner = h.runtime.CreateEntity("Match Point");
    auto& label = banner.AddComponent<Text>();
    auto& bannerAnim = banner.AddComponent<AnimationController>();
    bannerAnim.states = "MatchPoint";
    auto& score = h.runtime.CreateEntity("Player Points");
    score.transform().SetLocalScale({2, 2, 1});  // effects scale from what the scene set
    auto& scoreLabel = score.AddComponent<Text>();
    auto& scoreAnim = score.AddComponent<AnimationController>();
    scoreAnim.states = "Score";
    auto& cover = h.runtime.CreateEntity("Transition");
    auto& coverImage = cover.AddComponent<Image>();
    auto& coverAnim = cover.AddComponent<AnimationController>();
    coverAnim.states = "Transition";
    auto& camera = h.runtime.CreateEntity("Main Camera");
    auto& cam = camera.AddComponent<Camera>();
    cam.fieldOfView = 55;
    camera.AddComponent<AnimationController>().states = "CameraZoom";

    h.Frame();
    EXPECT_FLOAT_EQ(label.color.a, 0.0f);       // the banner waits hidden
    EXPECT_FLOAT_EQ(coverImage.color.a, 0.0f);  // the cover waits clear

    bannerAnim.SetTrigger("Show");
    scoreAnim.SetTrigger("Effect");
    h.Step(0.2f);
    EXPECT_NEAR(label.color.a, 1.0f, 0.01f);
    EXPECT_GT(banner.transform().localScale().x, 1.15f);
    EXPECT_GT(score.transform().localScale().x, 2.6f);  // up to 2 x 1.6 at the peak
    EXPECT_LT(scoreLabel.color.b, 0.5f);                // and a golden flash
    // 0.7 s after the triggers the score effect is over, and scale and colour are back exactly at
    // rest.
    h.Step(0.5f);
    EXPECT_EQ(score.transform().localScale(), glm::vec3(2, 2, 1));
    EXPECT_EQ(scoreLabel.color, Color::White());
    EXPECT_NEAR(label.color.a, 1.0f, 0.01f);  // the banner holds a while
    h.Step(1.6f);
    EXPECT_FLOAT_EQ(label.color.a, 0.0f);
    EXPECT_EQ(bannerAnim.currentState(), "Hidden");

    coverAnim.SetTrigger("transition");
    camera.GetComponent<AnimationController>()->SetTrigger("zoom");
    h.Step(0.3f);
    EXPECT_FLOAT_EQ(coverImage.color.a, 1.0f);  // black before the next scene loads
    // The zoom, triggered together with the cover, has had 0.8 s by the end of this step; 0.7 of
    // 55 is 38.5.
    h.Step(0.5f);
    EXPECT_NEAR(cam.fieldOfView, 55 * 0.7f, 0.01f);
}

TEST(AnimationSystem, PausePanelShowsOnRealTimeWhileTheGameStandsStill) {
    engine::testing::Harness h;
    auto& panel = h.runtime.CreateEntity("Pause Panel");
    panel.AddComponent<Image>();
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& anim = panel.AddComponent<AnimationController>();
    anim.states = "Panel";
    h.Frame();
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.interactable);  // a hidden panel's buttons take no clicks

    anim.SetBool("Show", true);
    // Game time does not move from here, so only a clip driven by real time can bring alpha to 1.
    Time::SetTimeScale(0);
    h.Step(0.4f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(group.interactable);
    anim.SetBool("Show", false);
    Time::SetTimeScale(1);
    h.Step(0.3f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.interactable);
}

TEST(AnimationSystem, CountdownShowsThreeTwoOneASecondEach) {
    engine::testing::Harness h;
    auto& countdown = h.runtime.CreateEntity("Countdown");
    auto& anim = countdown.AddComponent<AnimationController>();
    anim.states = "Countdown";
    // Filled in the order of names, so the index of a digit equals the second in which it is
    // visible: 0 is "3", 1 is "2" and 2 is "1".
    Text* digits[3];
    const char* names[] = {"3", "2", "1"};
    for (int i = 0; i < 3; ++i) digits[i] = &h.runtime.CreateEntity(names[i], &countdown.transform()).AddComponent<Text>();
    h.Frame();
    anim.SetTrigger("Countdown");
    for (int second = 0; second < 3; ++second) {
        // Looks at 0.5, 1.5 and 2.5 s, the middle of each second, so a change that comes a frame
        // early or late does not matter.
        h.Step(second == 0 ? 0.5f : 1.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(digits[i]->color.a, i == second ? 1.0f : 0.0f) << "second " << second << ", digit " << names[i];
    }
    h.Step(1.0f);
    for (auto* d : digits) EXPECT_FLOAT_EQ(d->color.a, 0.0f);
}

TEST(AnimationSystem, SpectatorsPickTheirGestureFromTheVariantParameters) {
    engine::testing::Harness h;
    auto& visitor = h.runtime.CreateEntity("Visitor");
    visitor.transform().SetLocalPosition({3, 0.5f, -15});
    auto& anim = visitor.AddComponent<AnimationController>();
    anim.states = "Visitor";
    // Type chooses the idle and stays at 3 through the gestures, which is why the visitor returns
    // to Idle 3 at the end.
    anim.SetInteger("Type", 3);
    h.Frame();
    h.Frame();
    EXPECT_EQ(anim.currentState(), "Idle 3");
    struct Case {
        const char* trigger;
        const char* parameter;
        // Picks among the three gestures of a trigger: 0, 0.5 and 1 lead to the states numbered 0,
        // 1 and 2.
        float variant;
        const char* state;
    } cases[] = {
        {"Cheer", "CheeringType", 0.0f, "Cheer 0"}, {"Cheer", "CheeringType", 0.5f, "Cheer 1"},
        {"Cheer", "CheeringType", 1.0f, "Cheer 2"}, {"Sad", "SadType", 0.0f, "Sad 0"},
        {"Sad", "SadType", 0.5f, "Sad 1"},          {"Sad", "SadType", 1.0f, "Sad 2"},
    };
    for (const auto& c : cases) {
        // The variant goes in before the trigger, so that both are there when the next frame
        // chooses the state. The rows follow one frame apart, without waiting for the previous
        // gesture to end.
        anim.SetFloat(c.parameter, c.variant);
        anim.SetTrigger(c.trigger);
        h.Frame();
        EXPECT_EQ(anim.currentState(), c.state) << c.trigger << " " << c.variant;
    }
    h.Step(2.0f);
    EXPECT_EQ(anim.currentState(), "Idle 3");
    EXPECT_NEAR(visitor.transform().localPosition().x, 3.0f, 1e-4);  // a gesture, not a walk
}

TEST(AnimationSystem, DancersDanceTheTypeTheResultsSceneChose) {
    engine::testing::Harness h;
    auto& dancer = h.runtime.CreateEntity("Player");
    h.runtime.CreateEntity("Character", &dancer.transform());
    auto& anim = dancer.AddComponent<AnimationController>();
    anim.states = "Dancer";
    h.Frame();
    EXPECT_EQ(anim.currentState(), "Idle");
    for (int type = 1; type <= 7; ++type) {
        // No trigger is needed: the number alone moves the dancer straight from one dance to the
        // next.
        anim.SetInteger("Type", type);
        h.Frame();
        EXPECT_EQ(anim.currentState(), "Dance " + std::to_string(type));
    }
}

TEST(AnimationSystem, BadStateDataIsLoggedOnceAndOthersStillPlay) {
    engine::testing::Harness h;
    auto& broken = h.runtime.CreateEntity("Broken").AddComponent<AnimationController>();
    broken.states = "NoSuchStates";
    auto& banner = h.runtime.CreateEntity("Banner");
    auto& label = banner.AddComponent<Text>();
    banner.AddComponent<AnimationController>().states = "MatchPoint";
    broken.SetTrigger("Show");
    h.Frames(5);
    // Five frames with the same bad name give one message, so a broken controller does not flood
    // the log.
    EXPECT_EQ(h.LogCount("animation states 'NoSuchStates': "), 1);
    EXPECT_TRUE(h.LogContains("Broken"));
    EXPECT_TRUE(broken.IsTriggerPending("Show"));  // nothing took it
    // The banner has reached its hidden state, which shows that the failed controller did not hold
    // up the others.
    EXPECT_FLOAT_EQ(label.color.a, 0.0f);
}

TEST(AnimationSystem, AnAnimatedEntityDestroyedMidClipIsLeftAlone) {
    CharacterFixture f;
    f.anim.SetTrigger("Hit right");
    f.h.Frame();
    // The stroke is still under way here. Once destroyed, f.racket and later f.body are references
    // to entities that are gone, so from then on the test reads only the controller.
    f.h.runtime.Destroy(f.racket);
    f.h.Step(0.2f);
    f.h.runtime.Destroy(f.body);
    f.h.Step(0.5f);
    EXPECT_EQ(f.anim.currentState(), "Idle");
}

TEST(AnimationSystem, AControllerGivenOtherStatesOfTheSameLengthPlaysThem) {
    struct Case {
        // Each pair has names of equal length (5, 5 and 9 letters), so a check for a change that
        // looked only at size would keep the old states playing.
        const char* from;
        const char* fromStart;
        const char* to;
        const char* toStart;
    } cases[] = {
        {"Score", "Idle", "Title", "Lost"},
        {"Title", "Lost", "Panel", "Hidden"},
        {"Character", "Idle", "Countdown", "Hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        engine::testing::Harness h;
        auto& anim = h.runtime.CreateEntity("Animated").AddComponent<AnimationController>();
        anim.states = c.from;
        // The first set must be running before the name changes, or the switch would not be
        // tested.
        h.Frame();
        EXPECT_EQ(anim.currentState(), c.fromStart);
        anim.states = c.to;
        h.Frame();
        EXPECT_EQ(anim.currentState(), c.toStart);
    }
}

// Headless, the models' poses are not sampled, and a controller with nothing else to do only
// moves its time on: the states it passes through, and when, are those it plays with poses.
TEST(AnimationSystem, WithoutPosesEveryStateAndItsTimeIsAsWithPoses) {
    using Script = std::function<void(int frame, AnimationController&)>;
    struct Case {
        const char* states;
        Script script;
    } cases[] = {
        {"Visitor",
         [](int frame, AnimationController& a) {
             // Besides real changes the script sets a value that is already set (Type 3 at frame
             // 150) and halves the speed mid-play, since either could make the two ways of keeping
             // time drift apart.
             if (frame == 2) a.SetInteger("Type", 3);
             if (frame == 40 || frame == 41) a.SetFloat("CheeringType", 0.9f);  // the second changes nothing
             if (frame == 41) a.SetTrigger("Cheer");
             if (frame == 150) a.SetInteger("Type", 3);
             if (frame == 200) a.SetTrigger("Sad");
             if (frame == 260) a.speed = 0.5f;
             if (frame == 300) a.SetInteger("Type", 1);
         }},
        {"Character",
         [](int frame, AnimationController& a) {
             if (frame >= 10 && frame < 80) a.SetBool("Moving", true);  // every frame, as the walk does
             if (frame == 30) a.SetBool("Right", true);
             if (frame >= 80) a.SetBool("Moving", false);
             if (frame == 120) a.SetTrigger("Hit right");
             if (frame == 200) a.SetTrigger("Serve");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states);
        auto play = [&c](bool poses) {
            engine::testing::Harness h;
            h.runtime.GetSystem<AnimationSystem>()->SetPoses(poses);
            auto& root = h.runtime.CreateEntity("Figure");
            auto& anim = root.AddComponent<AnimationController>();
            // A figure with meshes, whose clips' tracks all move models.
            auto& body = h.runtime.CreateEntity("Character", &root.transform());
            body.AddComponent<Renderer>();
            h.runtime.CreateEntity("Racket", &body.transform()).AddComponent<Renderer>();
            anim.states = c.states;
            std::vector<std::pair<std::string, float>> seen;
            for (int frame = 0; frame < 400; ++frame) {
                // The script acts before the frame, so a change made at frame 40 can already show
                // in entry 40 of the result.
                c.script(frame, anim);
                h.Frame();
                seen.emplace_back(anim.currentState(), anim.stateTime());
            }
            return seen;
        };
        auto withPoses = play(true), without = play(false);
        ASSERT_EQ(withPoses.size(), without.size());
        std::set<std::string> states;
        for (size_t i = 0; i < withPoses.size(); ++i) {
            states.insert(withPoses[i].first);
            ASSERT_EQ(withPoses[i].first, without[i].first) << "frame " << i;
            // Floats are compared exactly, so both runs must add up time in the same way and even
            // a rounding difference fails. ASSERT stops at the first frame that differs.
            ASSERT_EQ(withPoses[i].second, without[i].second) << "frame " << i;
        }
        EXPECT_GE(states.size(), 4u) << "the script passes through several states";
    }
}
