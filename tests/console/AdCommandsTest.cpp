#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "services/bootstrap/GameInitialManager.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/services/AdsFixture.h"
#include <gtest/gtest.h>

using namespace Quill::GMConsole;
using sdk::AdMediationSdk;

namespace {

// The services entity with the ad manager and a bootstrap that has read its build settings, the
// mediation stand-in scripted, and the console's window.
struct AdConsole : AdsFixture {
    explicit AdConsole(const std::string& script = "{}") : AdsFixture(script) {
        auto& bootstrap = services.AddComponent<Kestrova::Utils::GameInitialManager>();
        bootstrap.SetEnabled(false);  // no start-up of its own: the console starts the ads
        bootstrap.initSettingData.emplace();
        bootstrap.initSettingData->ironsrc_android_key = "app-key-0123";
        h.runtime.CreateEntity("GM Console").AddComponent<GMCommandMobileConsole>();
    }

    std::string Run(const std::string& line) { return ConsoleCommands::ExecuteCommand(line); }
};

}  // namespace

TEST(AdCommands, InitAdsStartsTheAdManagerWithTheBuildSettingsKey) {
    AdConsole f;
    EXPECT_EQ(f.Run("InitAds"), "Call Open Ads initialized");
    f.h.Step(0.1f);
    EXPECT_TRUE(f.ads.IsAdsProviderInitialized("IronSource"));
    int inits = f.Calls("init");
    EXPECT_GT(inits, 0);
    EXPECT_EQ(f.Run("initads"), "Call Open Ads initialized");  // a second start changes nothing
    f.h.Step(0.1f);
    EXPECT_EQ(f.Calls("init"), inits);
}

TEST(AdCommands, RewardAndBannerCallbacksLogWhenTheAdManagerAnswers) {
    AdConsole f;
    f.Run("initads");
    f.h.Step(1.6f);
    f.ClearTimeline();
    EXPECT_EQ(f.Run("adsreward"), "Call Open Ads reward");
    EXPECT_FALSE(f.h.LogContains("GMTool:"));  // the reply comes at once, the callback later
    f.h.Step(5.2f);
    EXPECT_EQ(f.h.LogCount("GMTool: on watched ad reward"), 1);
    EXPECT_EQ(f.h.LogCount("GMTool: on failed watch video reward"), 0);

    // The network loads the banner but tells the caller nothing of it.
    EXPECT_EQ(f.Run("AdsBanner"), "Call Open Ads Banner");
    f.h.Step(0.7f);
    EXPECT_EQ(f.Calls("loadBanner"), 1);
    EXPECT_FALSE(f.h.LogContains("GMTool: on show banner"));

    // The same callbacks serve the next request.
    f.Run("adsreward");
    f.h.Step(5.2f);
    EXPECT_EQ(f.h.LogCount("GMTool: on watched ad reward"), 2);
}

TEST(AdCommands, FailuresReachTheFailureCallbacks) {
    AdConsole f(R"({"noFill": true})");
    // Before the ad manager has providers a banner fails at once.
    EXPECT_EQ(f.Run("adsbanner"), "Call Open Ads Banner");
    EXPECT_EQ(f.h.LogCount("GMTool: on show banner ads fail"), 1);
    f.Run("initads");
    f.h.Step(1.6f);
    EXPECT_EQ(f.Run("adsreward"), "Call Open Ads reward");
    f.h.Step(3.2f);
    EXPECT_EQ(f.h.LogCount("GMTool: on failed watch video reward"), 1);
    EXPECT_EQ(f.h.LogCount("GMTool: on watched ad reward"), 0);
}

TEST(AdCommands, AdsFullShowsAnInterstitial) {
    AdConsole f;
    f.Run("initads");
    f.h.Step(1.6f);
    EXPECT_EQ(f.Run("adsfull"), "Call Open Ads Full");
    f.h.Step(0.1f);
    EXPECT_EQ(f.Calls("showInterstitial"), 1);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::Interstitial);
    f.h.Step(2.2f);
    EXPECT_EQ(AdMediationSdk::showing(), AdMediationSdk::Showing::None);
}

TEST(AdCommands, WithoutTheServicesTheReplyIsAnError) {
    ServiceFixture f;
    f.h.runtime.CreateEntity("GM Console").AddComponent<GMCommandMobileConsole>();
    for (const char* line : {"adsfull", "adsreward", "adsbanner"})
        EXPECT_EQ(ConsoleCommands::ExecuteCommand(line), "ERROR: There is no ad manager in this scene") << line;
    EXPECT_TRUE(f.h.LogContains("Adhelper instance is null, is this an error?"));
    EXPECT_EQ(ConsoleCommands::ExecuteCommand("initads"),
              "ERROR: There is no service bootstrap with build settings in this scene");
}
