#include "ServiceFixture.h"
#include "services/ads/AdsIronSource.h"
#include <gtest/gtest.h>

using namespace Kestrova::Utils;
using sdk::AdMediationSdk;

namespace {

// The adapter on its own, its start-up run on a behaviour of the test, and counts of the
// provider events a test listens to.
struct NetworkFixture : ServiceFixture {
    struct Host : engine::Behaviour {};
    Host& host = h.runtime.CreateEntity("Host").AddComponent<Host>();
    AdsIronSource network;
    int requestFailed = 0, requestSucceeded = 0, clicked = 0;

    // The script is stored and the listeners attached before Start, so start-up already runs under
    // both. The listeners capture `this`, so the fixture has to stay where it was built.
    explicit NetworkFixture(const std::string& script = "{}") {
        sdk::SdkSettings::Set({{"adMediation", nlohmann::json::parse(script)}});
        network.OnInterstitialRequestFailed.Add([this] { ++requestFailed; });
        network.OnInterstitialRequestSuccess.Add([this] { ++requestSucceeded; });
        network.OnInterstitialClicked.Add([this] { ++clicked; });
    }
    // Initialize hands back a routine that needs a behaviour to run on, which is the reason for
    // Host.
    void Start() {
        host.StartRoutine(network.Initialize("app-key-0123", nullptr));
        h.Frame();
    }
    int Calls(const std::string& call) const { return int(AdMediationSdk::record().Calls(call).size()); }
};

}  // namespace

TEST(AdsIronSource, ThreeFailedLoadsEndARequestAndTheNextStartsAfresh) {
    NetworkFixture f(R"({"loadErrors": 3})");
    f.Start();
    f.h.Step(1.0f);  // the background load starts
    EXPECT_TRUE(f.network.requestingInterstitial);
    f.network.ShowInterstitial();  // a load is under way: nothing more
    EXPECT_EQ(f.Calls("loadInterstitial"), 1);
    // Each of the first two failures leads to another load and the third ends the request: one
    // load plus two retries makes three loads and three failures. The attempt count stays at 3
    // until a new request resets it.
    f.h.Step(1.6f);
    EXPECT_EQ(f.requestFailed, 3);
    EXPECT_EQ(f.Calls("loadInterstitial"), 3);
    EXPECT_EQ(f.h.LogCount("Ads - IronSource interstitial not loaded, code: 520, description : Load failed"), 3);
    EXPECT_FALSE(f.network.requestingInterstitial);
    EXPECT_FALSE(f.network.showingInterstitial);
    EXPECT_EQ(f.network.nInterstitialAttempts, 3);

    // The three scripted errors are used up by now, so this load succeeds: the failure count stays
    // at 3 while the success count goes to 1.
    f.network.ShowInterstitial();  // a new request, with a fresh count and show-when-loaded
    EXPECT_EQ(f.network.nInterstitialAttempts, 0);
    EXPECT_TRUE(f.network.showingInterstitial);
    f.h.Step(0.6f);
    EXPECT_EQ(f.requestFailed, 3);
    EXPECT_EQ(f.requestSucceeded, 1);
    EXPECT_EQ(f.clicked, 1);  // raised right after asking the network to show
    EXPECT_EQ(f.Calls("showInterstitial"), 1);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::Interstitial);
}

TEST(AdsIronSource, AShowFailureCountsAsALoadFailureOnlyWithAShowFailureListener) {
    for (bool listener : {false, true}) {
        SCOPED_TRACE(listener);
        NetworkFixture f(R"({"showFails": true})");
        // The listener does nothing; its presence alone decides whether the failed show also
        // raises OnInterstitialRequestFailed.
        if (listener) f.network.OnInterstitialShowFailed.Add([] {});
        f.Start();
        f.h.Step(1.6f);  // loaded in the background
        ASSERT_TRUE(AdMediationSdk::IsInterstitialReady());
        f.network.ShowInterstitial();
        f.h.Frame();
        f.h.Frame();
        EXPECT_TRUE(f.h.LogContains("Ads - IronSource interstitial not shown, code :  1022, description : Show failed"));
        EXPECT_EQ(f.requestFailed, listener ? 1 : 0);
        EXPECT_EQ(f.Calls("loadInterstitial"), 2);  // a fresh background load either way
        EXPECT_TRUE(f.network.requestingInterstitial);
        EXPECT_FALSE(f.network.showingInterstitial);
    }
}

TEST(AdsIronSource, StartUpOrderAndPause) {
    NetworkFixture f;
    f.Start();
    std::vector<std::string> calls;
    for (auto& e : AdMediationSdk::record().Entries()) calls.push_back(e["call"]);
    // The whole list is compared, so an added, dropped or reordered call fails the test.
    EXPECT_EQ(calls, (std::vector<std::string>{"setClientSideCallbacks", "validateIntegration", "setUserId", "init", "init"}));
    EXPECT_TRUE(f.network.IsInterstitialReady());
    EXPECT_FALSE(f.network.isIniBannerAds);  // no build settings: the banner unit stays off
    EXPECT_TRUE(f.h.LogContains("Ads - IronSource Advertiser Id : "));
    f.network.OnApplicationPaused(true);
    EXPECT_EQ(AdMediationSdk::record().Calls("onApplicationPause").back()["paused"], true);
    // Asking for banner readiness throws instead of answering false, so it can't be polled like
    // the interstitial check.
    EXPECT_THROW(f.network.IsBannerReady(), std::logic_error);
}

TEST(AdsIronSource, RewardedVideoNotAvailableIsReportedNotReady) {
    NetworkFixture f(R"({"noFill": true})");
    int notReady = 0;
    f.network.OnRewardedVideoAdShowNotReady.Add([&] { ++notReady; });
    f.Start();
    f.h.Step(0.6f);
    EXPECT_FALSE(f.network.IsRewardVideoAvailable());
    EXPECT_TRUE(f.h.LogContains("Ads - IronSource rewarded video ready = False"));
    // With no video to play, the request is answered by the not-ready event and never reaches the
    // network's show call.
    f.network.ShowRewardVideo();
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(f.Calls("showRewardedVideo"), 0);
}
