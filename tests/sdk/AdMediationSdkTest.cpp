/*
 * Drives AdMediationSdk through the harness's frames and checks the listener calls that come back.
 * The fixture subscribes both listeners before Init, and each test then asks for an ad, advances
 * time and compares the heard strings with the expected order. Settings given after Init still
 * steer the loads, so a test can script the network once its fixture exists.
 */
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/SdkMainThread.h"
#include "sdk/SdkSettings.h"
#include "engine/testing/Harness.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using sdk::AdMediationSdk;
using sdk::SdkSettings;

namespace {

// A harness with the stand-in fresh and listening, and what it heard in order.
struct MediationFixture {
    engine::testing::Harness h;
    std::vector<std::string> heard;

    // Both listeners capture this, so the fixture has to stay in place while calls can arrive. The
    // rewarded close is noted as "rewardedClosed" to tell it from the interstitial's "closed".
    MediationFixture() {
        AdMediationSdk::InterstitialListener i;
        i.ready = [this] { heard.push_back("ready"); };
        i.loadFailed = [this](int code, const std::string&) { heard.push_back("loadFailed " + std::to_string(code)); };
        i.opened = [this] { heard.push_back("opened"); };
        i.closed = [this] { heard.push_back("closed"); };
        AdMediationSdk::Subscribe(std::move(i));
        AdMediationSdk::RewardedVideoListener r;
        r.ended = [this] { heard.push_back("ended"); };
        r.rewarded = [this](int, const std::string&) { heard.push_back("rewarded"); };
        r.closed = [this] { heard.push_back("rewardedClosed"); };
        AdMediationSdk::Subscribe(std::move(r));
        AdMediationSdk::Init("key", {AdMediationSdk::AdUnit::Interstitial, AdMediationSdk::AdUnit::RewardedVideo});
    }
};

}  // namespace

// A load takes about half a second of scaled time: nothing is heard at 0.45 s, "ready" is there by
// 0.55 s. The shown ad then closes by itself between 1.9 s and 2.1 s after the frame that opened
// it.
TEST(AdMediationSdk, AnswersInGameTimeOnly) {
    MediationFixture f;
    AdMediationSdk::LoadInterstitial();
    f.h.Frame();
    engine::Time::SetTimeScale(0);  // paused: nothing loads however long the wait
    f.h.Step(2);
    EXPECT_TRUE(f.heard.empty());
    engine::Time::SetTimeScale(1);
    f.h.Step(0.45f);
    EXPECT_TRUE(f.heard.empty());
    f.h.Step(0.1f);
    EXPECT_EQ(f.heard, std::vector<std::string>{"ready"});

    AdMediationSdk::ShowInterstitial();
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::None);  // never in the frame that asked
    f.h.Frame();
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::Interstitial);
    f.h.Step(1.9f);
    EXPECT_EQ(f.heard.back(), "opened");
    f.h.Step(0.2f);
    EXPECT_EQ(f.heard.back(), "closed");
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::None);
}

TEST(AdMediationSdk, TheSettingsFileScriptsIt) {
    MediationFixture f;
    std::filesystem::create_directories(std::filesystem::path(SdkSettings::FilePath()).parent_path());
    std::ofstream(SdkSettings::FilePath()) << R"({"adMediation": {"noFill": true, "loadSeconds": "soon"}})";
    // The reset follows the write, so the settings are taken from the new file.
    SdkSettings::Reset();
    AdMediationSdk::LoadInterstitial();
    f.h.Step(0.6f);  // a member of the wrong type keeps its default
    EXPECT_EQ(f.heard, std::vector<std::string>{"loadFailed 509"});
    EXPECT_FALSE(AdMediationSdk::IsInterstitialReady());
    EXPECT_FALSE(AdMediationSdk::IsRewardedVideoAvailable());
}

TEST(AdMediationSdk, TheCloseButtonEndsARewardedVideoWithoutItsReward) {
    MediationFixture f;
    SdkSettings::Set({{"adMediation", {{"manualClose", true}}}});
    f.h.Step(0.6f);
    ASSERT_TRUE(AdMediationSdk::IsRewardedVideoAvailable());
    AdMediationSdk::ShowRewardedVideo();
    // Ten seconds is far past a video's normal length; with manualClose it stays up until CloseAd,
    // which takes effect without another frame.
    f.h.Step(10);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::RewardedVideo);
    AdMediationSdk::CloseAd();
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::None);
    EXPECT_EQ(f.heard, std::vector<std::string>{"rewardedClosed"});
    f.h.Step(0.6f);
    EXPECT_TRUE(AdMediationSdk::IsRewardedVideoAvailable());  // the next one has loaded
}
