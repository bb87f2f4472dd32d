#pragma once
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AnimationController.h"
#include "engine/testing/Harness.h"
#include "game/Ball.h"
#include "game/CameraMovement.h"
#include "game/GameManager.h"
#include "game/Opponent.h"
#include "game/Player.h"
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The real match (or bonus) scene in a test harness: seeded, fixed 1/60 s frames, physics,
// scripted pointer, an in-memory store filled with `prefs` before the scene loads.
class MatchFixture {
public:
    using Prefs = std::vector<std::pair<std::string, int>>;
    explicit MatchFixture(const std::string& scene = "Match", Prefs prefs = {}, uint64_t seed = 1);
    ~MatchFixture();

    engine::testing::Harness harness;
    std::string loadError;
    // Every scene load the game asked for, by name; "Dance scene" is not built yet, so the
    // fixture takes that request over instead of failing it.
    std::vector<std::string> loadRequests;

    GameManager& director() const;
    Player& player() const;
    Opponent& opponent() const;
    CameraMovement& camera() const;
    engine::Entity* Find(const std::string& path) const;
    engine::AnimationController& Anim(const std::string& path) const;
    Ball* ball() const;  // the director's latest ball
    // Live entities of the active scene with this name (effects are named after their template).
    int Count(const std::string& name) const;
    int Points() const { return director().playerPoints + director().opponentPoints; }

    void Frames(int n) { harness.Frames(n); }
    void Step(float seconds) { harness.Step(seconds); }
    // Steps frames until `done` holds or `seconds` pass; whether it held.
    bool StepUntil(const std::function<bool()>& done, float seconds);

    // A touch at `from` dragged to `to` in one frame and released on the next.
    void Swipe(glm::vec2 from, glm::vec2 to);
    // A sideways swipe from the middle of the screen; positive `pixels` go to the right.
    void SwipeSideways(float pixels) { Swipe({640, 300}, {640 + pixels, 300}); }
    // Serves for the player with the bar held at `fill`; the serve swing is still to come.
    void PlayerServe(float fill, float swipePixels = 0);
    // The last step of the opponent's serve, without the countdown: a struck ball on its way.
    void ServeFromOpponent();
    // A fresh ball, in play, placed and moving as given.
    Ball& BallAt(glm::vec3 position, glm::vec3 velocity, bool playerHit);

private:
    int _hook = 0;
};
