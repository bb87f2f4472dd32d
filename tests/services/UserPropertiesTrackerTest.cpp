/*
 * Exercises UserPropertiesTracker through what it leaves behind: values in PlayerPrefs, properties
 * held by AnalyticsSdk, and log lines. Most tests call the tracker directly, while the
 * foreground-time test drives it through the runtime's frames, pauses and quit. Stored counts are
 * compared with absolute numbers, so each fixture has to begin with an empty preference store.
 */
#include "ServiceFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/analytics/UserPropertiesTracker.h"
#include <gtest/gtest.h>

using namespace Kestrova::Utils;
using engine::PlayerPrefs;
using sdk::AnalyticsSdk;

namespace {
struct TrackerFixture : ServiceFixture {
    UserPropertiesTracker* tracker = nullptr;
    TrackerFixture() { tracker = &h.runtime.CreateEntity("Services").AddComponent<UserPropertiesTracker>(); }
    // Works on a copy of the property map, and gives a marker for a missing name so that it can't
    // be mistaken for an empty value.
    std::string Property(const std::string& name) {
        auto props = AnalyticsSdk::UserProperties();
        return props.count(name) ? props[name] : "<unset>";
    }
};
}  // namespace

TEST(UserPropertiesTracker, CountersReportAndStoreTheNewValue) {
    TrackerFixture f;
    using Op = void (UserPropertiesTracker::*)();
    // For these counters one key is both the PlayerPrefs key and the reported property name, so a
    // single string drives all the checks.
    struct Case {
        Op op;
        const char* key;
    } cases[] = {
        {&UserPropertiesTracker::AddInterstitialClickCount, "fullads_click"},
        {&UserPropertiesTracker::AddInterstitialShowCount, "fullads_show"},
        {&UserPropertiesTracker::AddInterstitialFinishCount, "fullads_finish"},
        {&UserPropertiesTracker::AddRewardVideoClickCount, "videoads_click"},
        {&UserPropertiesTracker::AddRewardVideoShowCount, "videoads_show"},
        {&UserPropertiesTracker::AddRewardVideoFinishCount, "videoads_finish"},
        {&UserPropertiesTracker::AddBannerAdsClickCount, "bannerads_click"},
        {&UserPropertiesTracker::AddBannerAdsShowCount, "bannerads_show"},
        {&UserPropertiesTracker::AddIAPLtvCount, "iapltv"},
        {&UserPropertiesTracker::AddSessionCount, "session"},
        {&UserPropertiesTracker::AddSongBuy, "song_buy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        (f.tracker->*c.op)();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1);
        EXPECT_EQ(f.Property(c.key), "1");
        (f.tracker->*c.op)();
        // The second call shows that the counter adds to the stored value and reports the sum: a
        // tracker that wrote a constant 1 would pass the first round.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 2);
        EXPECT_EQ(f.Property(c.key), "2");
        EXPECT_TRUE(f.h.LogContains(std::string("UserPropertiesTracker [") + c.key + "] : 2"));
    }
}

TEST(UserPropertiesTracker, SongPlayTimeAccumulatesFromTheCaller) {
    TrackerFixture f;
    f.tracker->AddSongStart();
    f.tracker->AddPlayTimePass(12.5f);
    f.tracker->AddPlayTimePass(7.5f);
    f.tracker->AddSongEnd();
    EXPECT_EQ(PlayerPrefs::GetInt("song_start"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("song_end"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("play_time"), 20.0f);
    // 12.5 + 7.5 is stored as the float 20 and reported without decimals.
    EXPECT_EQ(f.Property("play_time"), "20");
    // Starting another song sets the running time back to zero, so the next song doesn't inherit
    // the 20 seconds.
    f.tracker->AddSongStart();
    EXPECT_FLOAT_EQ(f.tracker->playTimePassed, 0.0f);
}

TEST(UserPropertiesTracker, ForegroundTimeRunsFromResumeToPauseOrQuit) {
    TrackerFixture f;
    f.h.Frame();  // the start-up resume begins a measurement
    f.h.Step(10.0f);
    f.h.runtime.SetApplicationPaused(true);
    f.h.Frame();
    EXPECT_NEAR(PlayerPrefs::GetFloat("total_time"), 10.0f, 0.1f);
    f.h.Step(5.0f);
    f.h.runtime.SetApplicationPaused(false);
    f.h.Frame();
    f.h.Step(3.0f);
    f.h.runtime.Quit();
    f.h.Frame();
    // 10 s before the pause plus 3 s after the resume make 13; counting the pause would give 18.
    EXPECT_NEAR(PlayerPrefs::GetFloat("total_time"), 13.0f, 0.1f);  // the paused 5 s are not counted
}

TEST(UserPropertiesTracker, APauseWithoutResumeOnlyStartsMeasuring) {
    TrackerFixture f;
    // No frame has run, so no resume has set a starting point. The first pause therefore adds
    // nothing but starts the clock, and the second, 2 s later, adds those 2 s.
    f.tracker->OnApplicationPause(true);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("total_time"), 0.0f);
    f.h.Step(2.0f);
    f.tracker->OnApplicationPause(true);
    EXPECT_NEAR(PlayerPrefs::GetFloat("total_time"), 2.0f, 0.05f);
}

TEST(UserPropertiesTracker, ReportedOnlyValuesAndSharedPropertyNames) {
    TrackerFixture f;
    // The level is reported but never stored, unlike the counters.
    f.tracker->SetLevel(7);
    EXPECT_EQ(f.Property("lvl"), "7");
    EXPECT_FALSE(PlayerPrefs::HasKey("lvl"));
    f.tracker->AddScreen("Shop");
    EXPECT_EQ(f.Property("screen"), "Shop");
    f.tracker->AddTimeSP(1.5f);
    f.tracker->AddSownCount();
    // The count is stored under its own key although it is reported under another, so the 1 read
    // below is this count and not the 1.5 passed to AddTimeSP.
    EXPECT_EQ(PlayerPrefs::GetInt("sown"), 1);
    EXPECT_EQ(f.Property("play_time"), "1");  // sown reports under play_time; the last report wins
    // A key outside the map is refused with false and a log line.
    EXPECT_FALSE(f.tracker->SetProperty("unknown", "x"));
    EXPECT_TRUE(f.h.LogContains("Services you are not init for this key, and it not be tracked!"));
}

TEST(UserPropertiesTracker, OneRegisteredTrackerAndAnErrorWithoutOne) {
    {
        // This fixture adds no tracker, and its scope ends before the next fixture is built.
        ServiceFixture f;
        EXPECT_EQ(UserPropertiesTracker::Instance(), nullptr);
        EXPECT_TRUE(f.h.LogContains("InterstitialManager instance is null, is this an error?"));
    }
    TrackerFixture f;
    // The first tracker stays registered; a later one is destroyed as it is added.
    auto& second = f.h.runtime.CreateEntity("Another").AddComponent<UserPropertiesTracker>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(UserPropertiesTracker::Instance(), f.tracker);
    // Adding or removing a key means changing this count. Reported names aren't unique: both names
    // below are also keys under which the song test finds other values.
    EXPECT_EQ(f.tracker->keyMap.size(), 24u);
    EXPECT_EQ(f.tracker->keyMap.at("ccol"), "song_end");
    EXPECT_EQ(f.tracker->keyMap.at("sown"), "play_time");
}
