/*
 * Sets up a real scene for a test and gives it shortcuts for finding objects, passing time and
 * bringing about a serve or a flying ball. The constructor registers types, adds physics and
 * stores the preferences before it loads the scene, as loading may already use all three. The
 * helpers then act on live game objects, mostly through the director, and the pointer helpers go
 * through the harness's input.
 */
#include "MatchFixture.h"
#include "app/TypeRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AudioListener.h"
#include "engine/presentation/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include <gtest/gtest.h>

namespace {
// The static's initialiser runs once per process, however many fixtures are built.
void RegisterOnce() {
    static bool done = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)done;
}
}  // namespace

MatchFixture::MatchFixture(const std::string& scene, Prefs prefs, uint64_t seed) : harness(seed) {
    RegisterOnce();
    // The listener outlives a scene; every test starts from the data.
    engine::AudioListener::SetVolume(1);
    harness.AddSystem<engine::PhysicsWorld>();
    // Every request is recorded, but only the dance scene is reported as handled.
    harness.runtime.SetLoadRequestHook([this](const std::string& name) {
        loadRequests.push_back(name);
        return name == "Dance scene";
    });
    for (auto& [key, value] : prefs) engine::PlayerPrefs::SetInt(key, value);
    loadError = harness.Load(scene).error();
    EXPECT_EQ(loadError, "");
}

// The time scale is global, so a test that ends while paused would otherwise hand a stopped clock
// to the next one.
MatchFixture::~MatchFixture() { engine::Time::SetTimeScale(1); }

GameManager& MatchFixture::director() const { return *engine::FindObjectOfType<GameManager>(); }
Player& MatchFixture::player() const { return *engine::FindObjectOfType<Player>(); }
Opponent& MatchFixture::opponent() const { return *engine::FindObjectOfType<Opponent>(); }
CameraMovement& MatchFixture::camera() const { return *engine::FindObjectOfType<CameraMovement>(true); }
engine::Entity* MatchFixture::Find(const std::string& path) const { return harness.runtime.FindEntity(path); }
// On a wrong path the test is marked failed, and a shared empty controller is returned so that the
// caller's reference stays valid.
engine::AnimationController& MatchFixture::Anim(const std::string& path) const {
    engine::Entity* e = Find(path);
    engine::AnimationController* a = e ? e->GetComponent<engine::AnimationController>() : nullptr;
    if (a) return *a;
    ADD_FAILURE() << "no animation controller at '" << path << "'";
    static engine::AnimationController none;
    return none;
}
Ball* MatchFixture::ball() const { return director().ballScript.Get(); }

int MatchFixture::Count(const std::string& name) const {
    int n = 0;
    for (auto& e : harness.runtime.activeScene()->entities())
        if (!e->IsDestroyed() && e->name == name) ++n;
    return n;
}

// The time is rounded to whole frames, so 0.5 s is 30. The condition is tested before each frame
// and once more after the last, so it may run one time more than there are frames.
bool MatchFixture::StepUntil(const std::function<bool()>& done, float seconds) {
    int frames = int(seconds / harness.step + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        harness.Frame();
    }
    return done();
}

void MatchFixture::Swipe(glm::vec2 from, glm::vec2 to) {
    harness.input.Press(from);
    harness.input.Move(to);
    harness.input.Release(to);
    // Press, move and release take one frame each.
    Frames(3);
}

void MatchFixture::PlayerServe(float fill, float swipePixels) {
    Player& p = player();
    p.powerbarSpeed = 0;  // the bar stands where the test puts it
    if (p.indicatorFill) p.indicatorFill->SetFillAmount(fill);
    // A straight upward swipe aims at the centre line.
    if (swipePixels == 0) Swipe({640, 300}, {640, 400});
    else SwipeSideways(swipePixels);
}

void MatchFixture::ServeFromOpponent() {
    GameManager& d = director();
    // The opponent's cool-down starts first, so it does not react to the ball it is about to
    // serve.
    d.opponent->StartRoutine(d.opponent->JustHit());
    d.Serve();
    d.opponent->HitBall(true, d.opponentSpawnPos);
}

Ball& MatchFixture::BallAt(glm::vec3 position, glm::vec3 velocity, bool playerHit) {
    GameManager& d = director();
    // Each call serves a new ball, then overrides where it is, how it moves and who hit it last.
    d.Serve();
    Ball& b = *d.ballScript;
    b.transform().SetPosition(position);
    b.rb->velocity = velocity;
    b.playerHit = playerHit;
    return b;
}
