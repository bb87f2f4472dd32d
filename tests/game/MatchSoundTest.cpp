#include "MatchFixture.h"
#include "engine/presentation/AudioSource.h"
#include "game/CrowdVoice.h"
#include "game/VisitorSpawner.h"
#include "render/audio/AudioSystem.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// OpenAL Soft's null device mixes without a sound card; it must be chosen before the first
// device of the process opens.
const bool kNullDevice = (setenv("ALSOFT_DRIVERS", "null", 1), setenv("ALSOFT_LOGLEVEL", "0", 1), true);

// The real match with the game's sound output behind it.
struct HeardMatch {
    MatchFixture match;
    render::AudioSystem audio;
    explicit HeardMatch(const std::string& scene = "Match") : match(scene) { match.harness.runtime.AddSystem(audio); }
    ~HeardMatch() { match.harness.runtime.RemoveSystem(audio); }
    // The sound source of a live entity of this name (effects are named after their template).
    engine::AudioSource* SourceOf(const std::string& name) const {
        for (auto* s : engine::FindObjectsOfType<engine::AudioSource>())
            if (s->entity().name == name) return s;
        return nullptr;
    }
};

}  // namespace

TEST(MatchSound, EveryLandingIsHeardAndTheHarderOnesLouder) {
    for (bool decided : {false, true}) {
        SCOPED_TRACE(decided ? "a ball whose point is decided" : "a ball in play");
        HeardMatch heard;
        ASSERT_TRUE(heard.audio.hasDevice());
        MatchFixture& match = heard.match;
        match.Frames(1);
        Ball& b = match.BallAt({0, 3, -4}, {0, 0, 0}, false);
        b.inactive = decided;
        auto& sound = *b.entity().GetComponent<engine::AudioSource>();
        EXPECT_EQ(sound.clip ? sound.clip->name : "", "bounce");
        std::vector<float> volumes;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            int before = sound.playCount();
            match.Frames(1);
            if (sound.playCount() == before) continue;
            EXPECT_TRUE(heard.audio.IsSounding(sound)) << "landing " << volumes.size() + 1 << " did not reach the mixer";
            volumes.push_back(sound.volume);
        }
        // It bounces on and on, each landing softer, until its last little hops are silent.
        ASSERT_GE(volumes.size(), 4u);
        EXPECT_NEAR(volumes.front(), 0.9f * 7.7f / 8.0f, 0.1f);  // a drop of 3 m lands at 7.7 m/s
        for (size_t i = 1; i < volumes.size(); ++i) EXPECT_LT(volumes[i], volumes[i - 1]);
        EXPECT_GT(volumes.back(), 0.0f);
        // Only the ball still in play leaves marks.
        EXPECT_EQ(match.Count("BallEffect") > 0, !decided);
    }
}

TEST(MatchSound, ABallThatEndsThePointWhereItLandsIsHeardThere) {
    struct Case {
        const char* what;
        bool flaming;
        const char* effect;
    };
    const Case cases[] = {{"a shot into the player's own end", false, "WrongSideEffect"},
                          {"a flaming ball", true, "BrokenFloor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeardMatch heard;
        MatchFixture& match = heard.match;
        match.Frames(1);
        Ball& b = match.BallAt({0, 1, 6}, {0, -3, 0}, true);
        if (c.flaming) {
            match.Frames(1);  // a new ball puts its fire out when it starts
            b.Flames();
        }
        ASSERT_TRUE(match.StepUntil([&] { return match.Count(c.effect) > 0; }, 2));
        engine::AudioSource* sound = heard.SourceOf(c.effect);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->clip ? sound->clip->name : "", "bounce");
        EXPECT_TRUE(heard.audio.IsSounding(*sound));
        EXPECT_EQ(match.ball(), nullptr);  // the ball itself is gone, and its own sound with it
    }
}

TEST(MatchSound, TheCrowdIsHeardCheeringAndGroaningWithItsGestures) {
    HeardMatch heard;
    MatchFixture& match = heard.match;
    match.Frames(1);
    auto& crowd = *engine::FindObjectOfType<VisitorSpawner>();
    auto& voice = *engine::FindObjectOfType<CrowdVoice>();
    ASSERT_FALSE(crowd.anims.empty());
    ASSERT_TRUE(voice.cheerAudio && voice.groanAudio);
    EXPECT_EQ(voice.cheerAudio->clip ? voice.cheerAudio->clip->name : "", "cheer");
    EXPECT_EQ(voice.groanAudio->clip ? voice.groanAudio->clip->name : "", "groan");
    auto gestures = [&](const char* trigger) { return crowd.anims.front()->TriggerCount(trigger); };

    match.director().WinPoint();
    ASSERT_TRUE(match.StepUntil([&] { return gestures("Cheer") == 1; }, 3));
    // Heard in the very frame the crowd rises.
    EXPECT_TRUE(heard.audio.IsSounding(*voice.cheerAudio));
    EXPECT_FALSE(heard.audio.IsSounding(*voice.groanAudio));
    EXPECT_EQ(voice.cheerAudio->playCount(), 1);

    ASSERT_TRUE(match.StepUntil([&] { return !match.director().resetting; }, 10));
    match.director().LosePoint();
    ASSERT_TRUE(match.StepUntil([&] { return gestures("Sad") == 1; }, 3));
    EXPECT_TRUE(heard.audio.IsSounding(*voice.groanAudio));
    EXPECT_EQ(voice.cheerAudio->playCount(), 1);
    EXPECT_EQ(voice.groanAudio->playCount(), 1);

    // Empty stands make no sound.
    crowd.anims.clear();
    ASSERT_TRUE(match.StepUntil([&] { return !match.director().resetting; }, 10));
    match.director().WinPoint();
    match.Step(3);
    EXPECT_EQ(voice.cheerAudio->playCount(), 1);
}
