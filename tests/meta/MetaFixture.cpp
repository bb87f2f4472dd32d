/*
 * Sets up and drives the game for the progression tests. The constructor registers types, hooks
 * load requests and stores the starting prefs, so a scene brought in later by Load starts from
 * them. Tap and Drag turn gestures into input events with a frame run after each, and Requested
 * searches the names the hook gathered.
 */
#include "MetaFixture.h"
#include "app/TypeRegistration.h"
#include "engine/presentation/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/MatchInfo.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

// The static's initialiser runs on the first call only, so a run with many fixtures registers the
// types a single time.
void RegisterTypesOnce() {
    static bool done = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)done;
}

MetaFixture::MetaFixture(Prefs prefs, uint64_t seed, bool followLoads) : harness(seed) {
    RegisterTypesOnce();
    harness.runtime.SetLoadRequestHook([this, followLoads](const std::string& name) {
        loadRequests.push_back(name);
        // True tells the runtime that the request has been dealt with, so the current scene stays.
        return !followLoads;
    });
    for (auto& [key, value] : prefs) engine::PlayerPrefs::SetInt(key, value);
}

// The time scale is global and would otherwise carry over into the next test.
MetaFixture::~MetaFixture() { engine::Time::SetTimeScale(1); }

bool MetaFixture::Load(const std::string& scene) {
    auto loaded = harness.Load(scene);
    EXPECT_TRUE(loaded) << scene << ": " << loaded.error();
    return bool(loaded);
}

void MetaFixture::HandOver(bool won, const std::string& scoreText) {
    engine::Entity& carrier = harness.runtime.CreateEntity("MatchInfo");
    auto& info = carrier.AddComponent<MatchInfo>();
    info.won = won;
    info.scoreText = scoreText;
    engine::DontDestroyOnLoad(carrier);
}

void MetaFixture::Tap(glm::vec2 at) {
    harness.input.Press(at);
    harness.Frame();
    harness.input.Release(at);
    harness.Frame();
}

void MetaFixture::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    // At least one frame, which also keeps the division below from being by zero; 0.5 s at a step
    // of 0.02 s gives 25 moves.
    int frames = std::max(1, int(std::lround(seconds / harness.step)));
    harness.input.Press(from);
    harness.Frame();
    for (int i = 1; i <= frames; ++i) {
        harness.input.Move(from + (to - from) * (float(i) / float(frames)));
        harness.Frame();
    }
    harness.input.Release(to);
    harness.Frame();
}

bool MetaFixture::Requested(const std::string& scene) const {
    return std::find(loadRequests.begin(), loadRequests.end(), scene) != loadRequests.end();
}
