/*
 * Runs AdHelper's interstitial, rewarded and banner requests against a scripted AdMediationSdk, or
 * against a provider that never answers, and checks what the caller and the event log get.
 * AdsFixture takes the network's script as JSON; Start brings the services up, requests are made
 * with its two callbacks, and Step lets loads, shows and time-outs happen. Results are read from
 * the watched and failed counts, the logged events and the stored counters. Steps are chosen to
 * fall just before and just after a limit, so changing a delay in AdHelper or the network moves
 * them too.
 */
#include "AdsFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/bootstrap/GameInitialManager.h"
#include <gtest/gtest.h>

using namespace Kestrova::Utils;
using engine::PlayerPrefs;
using sdk::AdMediationSdk;
using Strings = std::vector<std::string>;

namespace {

// A provider that never answers and counts when it was asked for an interstitial.
struct SilentProvider : AdsProvider {
    // Holds the game time of each request, so the spacing can be checked as well as the number.
    std::vector<double> asked;
    std::string Name() const override { return "Silent"; }
    engine::Routine Initialize(std::string, UserPropertiesTracker*) override { co_return; }
    void OnApplicationPaused(bool) override {}
    void OnEnabled() override {}
    void ShowInterstitial() override { asked.push_back(engine::Time::time()); }
    void ShowRewardVideo() override {}
    void ShowbannerAds(const AdsBannerSize&, AdsBannerPosition) override {}
    void ShowBannerAdsPlacement(const AdsBannerSize&, AdsBannerPosition, const std::string&) override {}
    void HideBannerAds() override {}
    void DestroyBannerAds() override {}
    // Reports ready although nothing ever opens, which leaves AdHelper's own time-out as the one
    // thing that can end the request.
    bool IsInterstitialReady() const override { return true; }
    bool IsRewardVideoReady() const override { return true; }
    bool IsBannerReady() const override { return true; }
    bool IsRewardVideoAvailable() const override { return false; }
};

}  // namespace

// The watched callback belongs to the close, not the opening: it is still 0 while the ad is up at
// 1.0 s and becomes 1 by 2.1 s.
TEST(AdHelper, InterstitialShownAndClosedReportsEachStepInOrder) {
    AdsFixture f;
    f.Start();
    f.h.Step(1.6f);  // the first background load has filled
    ASSERT_TRUE(AdMediationSdk::IsInterstitialReady());
    // Drops the events of the start and the background load, so the timeline compared below begins
    // with the request.
    f.ClearTimeline();
    f.ads.ShowInterstitial(f.OnWatched(), f.OnFailed(), IntertitialAds);
    f.h.Step(1.0f);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::Interstitial);
    EXPECT_EQ(f.watched, 0);
    f.h.Step(1.1f);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::None);
    EXPECT_EQ(f.watched, 1);
    // The click event comes once from the request itself and once from the adapter's show.
    EXPECT_EQ(f.Timeline(), (Strings{"FullAds_Show_Ready", "FullAds_Click", "+fullads_click", "FullAds_Request", "FullAds_Click",
                                     "+fullads_click", "fullads_user_all_show", "FullAds_Show", "+fullads_show", "FullAds_Finish",
                                     "+fullads_finish"}));
    EXPECT_EQ(f.Parameters("FullAds_Show"), (nlohmann::json{{"ClickType", "Intertitial"}}));
    EXPECT_EQ(f.Parameters("FullAds_Finish"), (nlohmann::json{{"ClickType", "Intertitial"}}));
    // The stored counter goes up with every click event sent, so the two in the timeline make 2
    // for a single ad.
    EXPECT_EQ(PlayerPrefs::GetInt("fullads_click"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("fullads_finish"), 1);
    // After the close the adapter loads the next one; the time-out was stopped by the show.
    f.h.Step(12);
    EXPECT_EQ(f.failed, 0);
    EXPECT_EQ(f.watched, 1);
    EXPECT_TRUE(AdMediationSdk::IsInterstitialReady());
}

TEST(AdHelper, SilentInterstitialProviderIsAskedFiveTimesThenAbandoned) {
    AdsFixture f;
    auto silent = std::make_unique<SilentProvider>();
    // Taken before the move below empties the pointer. The map then owns the provider, while
    // interstitialProviders holds a plain pointer to it, so the map entry has to outlive the
    // list's use of it.
    SilentProvider& provider = *silent;
    f.ads.adsProvidersMap["Silent"] = std::move(silent);
    f.ads.interstitialProviders.push_back(&provider);
    f.h.Frame();
    const double start = engine::Time::time();
    f.ads.ShowInterstitial(f.OnWatched(), f.OnFailed(), NoRewardCallIntertitial);
    f.h.Step(11.9f);
    EXPECT_EQ(f.failed, 0);
    f.h.Step(0.2f);
    ASSERT_EQ(provider.asked.size(), 5u);
    // Requests come at about 0, 3, 6, 9 and 12 s. The fifth and the failure both fall between 11.9
    // s and 12.1 s, so the last request gets no waiting time of its own.
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(provider.asked[i] - start, 3.0 * i, 0.05) << i;
    EXPECT_EQ(f.failed, 1);
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: FullAds_Show_NotReady"), 1);
    f.h.Step(10);
    EXPECT_EQ(provider.asked.size(), 5u);
    EXPECT_EQ(f.failed, 1);
}

TEST(AdHelper, SilentNetworkFailsTheInterstitialOnceAfterTwelveSeconds) {
    AdsFixture f(R"({"silent": true})");
    f.Start();
    f.ads.ShowInterstitial(f.OnWatched(), f.OnFailed(), IntertitialAds);
    f.h.Step(11.9f);
    EXPECT_EQ(f.failed, 0);
    f.h.Step(0.2f);
    EXPECT_EQ(f.failed, 1);
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: FullAds_Show_NotReady"), 1);
    // Long enough for two more rounds of 3 s, which would show a retry or a second failure.
    f.h.Step(6);
    EXPECT_EQ(f.failed, 1);
    EXPECT_EQ(f.watched, 0);
}

TEST(AdHelper, FailedLoadsReachTheFailureCallbackEachTime) {
    AdsFixture f(R"({"noFill": true})");
    f.Start();
    // The background load begins about 1 s after the start, and three tries of 0.5 s bring it to
    // about 2.5 s.
    f.h.Step(2.6f);  // the background load and its two retries have failed, with no request
    f.ClearTimeline();
    f.ads.ShowInterstitial(f.OnWatched(), f.OnFailed(), IntertitialAds);
    f.h.Step(1.6f);  // three loads of 0.5 s, all failing
    // One request reports failure once per failed load, so a caller's failure callback has to bear
    // being run several times. The final log line and the not-ready event still come once.
    EXPECT_EQ(f.failed, 3);
    EXPECT_EQ(f.h.LogCount("Ads - Opening interstitial completely failed"), 1);
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: FullAds_Show_NotReady"), 1);
    // Both flags are down again after the last failure, so the request leaves no state behind it.
    EXPECT_FALSE(f.network().requestingInterstitial);
    EXPECT_FALSE(f.network().showingInterstitial);
    EXPECT_EQ(f.watched, 0);
}

// The video runs for about 5 s, and the watched callback waits for its end: nothing at 4.9 s, one
// call by 5.1 s. That is longer than the 3 s time-out for rewarded requests, so failed staying 0
// also shows that opening the video stops the time-out.
TEST(AdHelper, RewardedVideoWatchedToItsEnd) {
    AdsFixture f;
    f.Start();
    f.h.Step(1.6f);  // the interstitial background load is done too
    ASSERT_TRUE(f.ads.RewardVideoAvailable());
    f.ClearTimeline();
    f.ads.ShowRewardVideo(Energy, f.OnWatched(), f.OnFailed());
    EXPECT_TRUE(f.ads.LoadingRewardVideo());
    f.h.Step(4.9f);
    EXPECT_EQ(f.watched, 0);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::RewardedVideo);
    f.h.Step(0.2f);
    EXPECT_EQ(f.watched, 1);
    EXPECT_FALSE(f.ads.LoadingRewardVideo());
    EXPECT_TRUE(f.ads.skipNextInterstitial);
    EXPECT_EQ(f.Timeline(), (Strings{"VideoAds_Show_Ready", "VideoAds_Request", "VideoAds_Click", "+videoads_click",
                                     "VideoAds_Show", "+videoads_show", "VideoAds_Show", "+videoads_show", "VideoAds_End",
                                     "VideoAds_Finish", "+videoads_finish"}));
    EXPECT_EQ(f.Parameters("VideoAds_Finish"), (nlohmann::json{{"reward", "Energy"}, {"ClickType", "RewardAds"}}));
    EXPECT_EQ(f.Parameters("VideoAds_Click"), (nlohmann::json{{"reward", "Energy"}}));
    f.h.Step(4);
    EXPECT_EQ(f.watched, 1);
    EXPECT_EQ(f.failed, 0);
}

// The caller gets the same watched callback as for a full viewing, so that callback does not prove
// the video was seen to its end. The finish event and its stored counter do tell the two apart.
TEST(AdHelper, RewardedVideoClosedEarlyStillCallsBackButIsNotFinished) {
    AdsFixture f(R"({"manualClose": true})");
    f.Start();
    f.h.Step(0.6f);
    f.ads.ShowRewardVideo(Ruby, f.OnWatched(), f.OnFailed());
    f.h.Step(1);
    AdMediationSdk::CloseAd();
    f.h.Frame();
    EXPECT_EQ(f.watched, 1);
    EXPECT_FALSE(f.ads.LoadingRewardVideo());
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: VideoAds_Finish"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("videoads_finish"), 0);
    // Together with the second before the close this passes the 3 s time-out, which must not fire
    // for a video that did open.
    f.h.Step(4);
    EXPECT_EQ(f.failed, 0);
}

// A rewarded request gives up after about 3 s without asking again, unlike an interstitial, which
// is retried up to 12 s. LoadingRewardVideo has to drop with the failure, since a request made
// while it is up is ignored.
TEST(AdHelper, RewardedVideoThatNeverOpensTimesOut) {
    AdsFixture f(R"({"silent": true})");
    f.Start();
    f.ads.ShowRewardVideo(Continue, f.OnWatched(), f.OnFailed());
    f.h.Step(2.9f);
    EXPECT_EQ(f.failed, 0);
    EXPECT_TRUE(f.ads.LoadingRewardVideo());
    f.h.Step(0.2f);
    EXPECT_EQ(f.failed, 1);
    EXPECT_FALSE(f.ads.LoadingRewardVideo());
    EXPECT_TRUE(f.h.LogContains("Ads - Loading rewarded video time out True isOpen True callback Callback"));
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: VideoAds_Request_Failed"), 1);
    f.h.Step(5);
    EXPECT_EQ(f.failed, 1);
}

TEST(AdHelper, SecondRewardedRequestWhileOneIsOpeningIsDropped) {
    AdsFixture f;
    f.Start();
    f.h.Step(0.6f);
    int secondWatched = 0, secondFailed = 0;
    f.ads.ShowRewardVideo(MultiplyRewards, f.OnWatched(), f.OnFailed());
    f.ads.ShowRewardVideo(
        Custom, [&] { ++secondWatched; }, [&] { ++secondFailed; });
    f.h.Step(5.2f);
    EXPECT_EQ(f.watched, 1);
    // The dropped request gets neither callback, so its caller must not wait for one.
    EXPECT_EQ(secondWatched + secondFailed, 0);
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: VideoAds_Show_Ready"), 2);
    // The equals signs after the name end the match there, so longer names such as
    // VideoAds_Request_Failed are not counted. Show_Ready is logged for both calls, but one of
    // them goes on to a request.
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: VideoAds_Request========="), 1);
    EXPECT_EQ(f.Parameters("VideoAds_Finish")["reward"], "MultiplyRewards");
}

TEST(AdHelper, InterstitialLoadFailureLeavesThePendingRewardedTimeOutRunning) {
    // No fill: the rewarded request never opens, and the interstitial background load fails
    // three times while it waits.
    AdsFixture f(R"({"noFill": true})");
    f.Start();
    f.ads.ShowRewardVideo(Ruby, f.OnWatched(), f.OnFailed());
    // The background load starts at about 1 s and fails near 1.5, 2.0 and 2.5 s, all before the
    // rewarded time-out at 3 s. If those failures stopped the shared waiting, the rewarded caller
    // would never hear back.
    f.h.Step(2.7f);
    EXPECT_GE(f.h.LogCount("Ads - Cannot open interstitial from "), 3);
    EXPECT_EQ(f.failed, 0);
    f.h.Step(0.4f);
    EXPECT_EQ(f.failed, 1);
    EXPECT_FALSE(f.ads.LoadingRewardVideo());
    f.ads.ShowRewardVideo(Ruby, f.OnWatched(), f.OnFailed());  // no longer ignored
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: VideoAds_Request========="), 2);
}

TEST(AdHelper, SecondInitializeChangesNothing) {
    AdsFixture f;
    f.Start();
    // The other key must neither add a provider nor reach the network: the init calls stay at the
    // two of the first start.
    f.ads.Initialize("another-key", &f.tracker);
    f.h.Frame();
    EXPECT_EQ(f.ads.adsProvidersMap.size(), 1u);
    EXPECT_EQ(f.ads.interstitialProviders.size(), 1u);
    EXPECT_EQ(f.ads.RewardVideoProviderCount(), 1);
    EXPECT_EQ(f.h.LogCount("Ads - Initializing IronSource:"), 1);
    EXPECT_EQ(f.Calls("init"), 2);  // interstitial and rewarded units; no banner without the setting
}

TEST(AdHelper, ProviderNamesWithoutAProviderAreReportedUnused) {
    AdsFixture f;
    // The names have to be set before Start, which goes through them. A name with no provider
    // behind it is logged and skipped without stopping the others.
    f.ads.adsProviders = {"AdMob", "IronSource", "Unity"};
    f.Start();
    EXPECT_EQ(f.ads.adsProvidersMap.size(), 1u);
    EXPECT_EQ(f.h.LogCount("Ads - Ads provider AdMob won't be used"), 1);
    EXPECT_EQ(f.h.LogCount("Ads - Ads provider Unity won't be used"), 1);
    EXPECT_TRUE(f.ads.IsAdsProviderInitialized("IronSource"));
    EXPECT_FALSE(f.ads.IsAdsProviderInitialized("AdMob"));
}

TEST(AdHelper, WithoutProvidersEveryRequestFails) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> providers;
    } cases[] = {
        {"no provider named", "{}", {"AdMob"}},
        {"start-up failed", R"({"failStart": true})", {"IronSource"}},
    };
    // An unknown name and a provider that fails to start must end alike, with no provider
    // registered. Rewarded and banner requests then fail inside the call, while an interstitial
    // request fails at its first time-out, about 3 s later.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f(c.script);
        f.ads.adsProviders = c.providers;
        f.Start();
        EXPECT_EQ(f.ads.RewardVideoProviderCount(), 0);
        f.ads.ShowRewardVideo(Ruby, f.OnWatched(), f.OnFailed());
        EXPECT_EQ(f.failed, 1);  // at once
        EXPECT_TRUE(f.h.LogContains("Ads - There is no rewarded video provider"));
        f.ads.ShowBannerAds(Ruby, AdsBannerPosition::TOP, f.OnWatched(), f.OnFailed());
        EXPECT_EQ(f.failed, 2);  // at once
        f.ads.HideBannerAds();
        f.ads.ShowInterstitial(f.OnWatched(), f.OnFailed(), IntertitialAds);
        EXPECT_TRUE(f.h.LogContains("Ads - There is no interstitial provider"));
        f.h.Step(2.9f);
        EXPECT_EQ(f.failed, 2);
        f.h.Step(0.2f);
        EXPECT_EQ(f.failed, 3);  // the time-out finds no provider to ask
        f.h.Step(6);
        EXPECT_EQ(f.failed, 3);
        EXPECT_EQ(f.watched, 0);
        // Both answer true with no provider at all, so neither promises that an ad can appear.
        EXPECT_TRUE(AdHelper::CanShowInterstitial());
        EXPECT_TRUE(f.ads.IsBannerReady());
    }
}

// The background load does not depend on the provider being registered: there is no call right
// after the start and exactly one by 1.1 s.
TEST(AdHelper, AFailedStartStillMakesTheBackgroundLoad) {
    AdsFixture f(R"({"failStart": true})");
    f.Start();
    EXPECT_FALSE(f.ads.IsAdsProviderInitialized("IronSource"));
    EXPECT_EQ(f.ads.interstitialProviders.size(), 0u);
    EXPECT_EQ(f.Calls("loadInterstitial"), 0);
    f.h.Step(1.1f);
    EXPECT_EQ(f.Calls("loadInterstitial"), 1);
}

TEST(AdHelper, OutOfRangeKindsAreSentAsEmptyText) {
    AdsFixture f;
    // Both values lie outside their lists of names, so each must become an empty text instead of
    // reading past the end. No Start is needed to send events.
    f.ads.EventVideoAds_Show(RewardType(7), ClickShowAdsType(-1));
    EXPECT_EQ(f.Parameters("VideoAds_Show"), (nlohmann::json{{"reward", ""}, {"ClickType", ""}}));
    f.ads.EventFullAds_Finish(NoRewardCallIntertitial);
    EXPECT_EQ(f.Parameters("FullAds_Finish"), (nlohmann::json{{"ClickType", "NoRewardCallIntertitial"}}));
}

TEST(AdHelper, OneInstanceServes) {
    AdsFixture f;
    // Held through a Ref, which turns false when the component is destroyed; a plain reference
    // would dangle after the next frame. The instance that was there first stays.
    engine::Ref<AdHelper> second(&f.h.runtime.CreateEntity("More services").AddComponent<AdHelper>());
    f.h.Frame();
    EXPECT_EQ(AdHelper::Instance(), &f.ads);
    EXPECT_FALSE(second);
    // This destroys the AdHelper too, so f.ads must not be used from here on. CanShowInterstitial
    // is static and still answers true without an instance.
    f.h.runtime.Destroy(f.services);
    f.h.Frame();
    EXPECT_EQ(AdHelper::Instance(), nullptr);
    EXPECT_TRUE(f.h.LogContains("Adhelper instance is null, is this an error?"));
    EXPECT_TRUE(AdHelper::CanShowInterstitial());
}

TEST(AdHelper, StartedByTheBootstrapWithTheBannerUnitAndNoKeyRecorded) {
    AdsFixture f;
    auto& boot = f.services.AddComponent<GameInitialManager>();
    boot.settingJson = {"BuildSetting.json", R"({"ironsrc_android_key": "IronKey5Zq8Rw"})"};
    f.h.Step(0.2f);
    auto init = AdMediationSdk::record().Calls("init");
    // The bootstrap's settings add the banner unit as a third init call, after the interstitial
    // and rewarded ones.
    ASSERT_EQ(init.size(), 3u);
    EXPECT_EQ(init[2]["units"], nlohmann::json::array({"banner"}));
    EXPECT_TRUE(init[0]["keyGiven"].get<bool>());
    // The key is looked for in three places: the network's recorded calls, the log file and the
    // harness's log. The record may say that a key was given, never which one.
    for (auto& e : AdMediationSdk::record().Entries()) EXPECT_EQ(e.dump().find("IronKey5Zq8Rw"), std::string::npos);
    EXPECT_EQ(f.LogFile().find("IronKey5Zq8Rw"), std::string::npos);
    for (auto& line : f.h.log()) EXPECT_EQ(line.text.find("IronKey5Zq8Rw"), std::string::npos) << line.text;

    f.ads.ShowBannerAds(Ruby, AdsBannerPosition::TOP, f.OnWatched(), f.OnFailed());
    f.h.Step(0.6f);
    auto banner = AdMediationSdk::record().Calls("loadBanner");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]["width"], 350);
    EXPECT_EQ(banner[0]["height"], 100);
    EXPECT_EQ(banner[0]["position"], "top");
    EXPECT_EQ(f.h.LogCount("==========EVENT NAME: bannerads_show"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("bannerads_show"), 1);
    EXPECT_EQ(f.failed + f.watched, 0);  // the network reports no banner outcome to the caller
}
