#include "ServiceFixture.h"
#include "engine/core/Time.h"
#include "services/ads/AdHelper.h"
#include "services/analytics/AnalyticService.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/bootstrap/FirebaseManager.h"
#include "services/bootstrap/GameInitialManager.h"
#include <gtest/gtest.h>

using namespace Kestrova::Utils;
using sdk::AttributionSdk;
using sdk::RemoteConfig;

namespace {

// Two consumables, one non-consumable and no subscription list, which gives the counts 2, 1 and 0
// in the purchase line. It leaves out enable_log_analytics, so the default, on, applies and the
// gated log lines that the tests search for are written.
const char* kSettings = R"({
  "ironsrc_android_key": "a1b2c3d4", "appsflyer_dev_key": "DevKey0123456789abcdef",
  "ios_team_developer_id": "TEAM012345", "appsflyer_ios_itune_app_id": "0123456789",
  "consumable_product_ids": ["c1", "c2"], "nonconsumable_product_ids": ["n1"]
})";

// The services entity as the match scene holds it, built in code.
struct BootFixture : ServiceFixture {
    // The base class has already built h at this point. The three members are initialised in the
    // order they are declared, and boot and client both need services, so the order must stay.
    engine::Entity& services = h.runtime.CreateEntity("Services");
    GameInitialManager& boot = services.AddComponent<GameInitialManager>();
    FirebaseManager& client = services.AddComponent<FirebaseManager>();

    // Passing nullptr leaves the document unassigned, which is the error case and differs from
    // passing an empty object.
    explicit BootFixture(const char* settings = kSettings, bool remote = true) {
        // Set after AddComponent but before the first frame, so the component must not read its
        // settings while it is being added.
        if (settings) boot.settingJson = {"BuildSetting.json", settings};
        client.enableFirebaseAnalytic = client.enableFirebaseCloudMessage = true;
        client.enableFirebaseRemoteConfig = remote;
        services.AddComponent<AppsFlyerService>();
        services.AddComponent<UserPropertiesTracker>();
        services.AddComponent<AdHelper>();
    }
    // Gives the position of the first log line that contains the text, or SIZE_MAX if there is
    // none. In a chain of "less than" checks a missing earlier line fails by itself, but a missing
    // last line would pass, so the last one needs its own check against SIZE_MAX.
    size_t LogIndex(const std::string& text) const {
        for (size_t i = 0; i < h.log().size(); ++i)
            if (h.log()[i].text.find(text) != std::string::npos) return i;
        return SIZE_MAX;
    }
};

}  // namespace

TEST(GameInitialManager, ReadsTheSettingsDocument) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: unassigned
        // Stands for two results that must agree: errorConfig is set and InitSettingData returns
        // null.
        bool error;
        // Only text that cannot be parsed logs the exception. An array parses, so it is an error
        // without that line.
        bool exceptionLine;
    } cases[] = {
        {"unassigned", nullptr, true, false},
        {"not JSON", "{ ironsrc", true, true},
        {"not an object", "[1, 2]", true, false},
        {"empty object", "{}", false, false},
        {"wrong types", R"({"enable_log_analytics": "no", "appsflyer_dev_key": 5, "consumable_product_ids": ["a"]})", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceFixture f;
        auto& boot = f.h.runtime.CreateEntity("Services").AddComponent<GameInitialManager>();
        if (c.text) boot.settingJson = {"BuildSetting.json", c.text};
        // Called by hand with no frame run, so the result comes from this call alone.
        boot.ReadSettings();
        EXPECT_EQ(boot.errorConfig, c.error);
        EXPECT_EQ(boot.InitSettingData() == nullptr, c.error);
        EXPECT_EQ(f.h.LogContains("Kvo GameInitialManager Exception:"), c.exceptionLine);
        // Holds in the error cases too: without readable settings, logging stays on.
        EXPECT_TRUE(boot.IsCanShowLog());
        // Null in the error cases, so the defaults are checked only for the empty object and for
        // the document with wrong types.
        if (const InitialSettingData* s = boot.InitSettingData()) {
            EXPECT_TRUE(s->enable_log_analytics);  // a member of the wrong type keeps the default
            EXPECT_EQ(s->appsflyer_dev_key, "");
            EXPECT_TRUE(s->is_banner_active);
            EXPECT_FALSE(s->nonconsumable_product_ids.has_value());  // absent, not empty
            EXPECT_FALSE(s->subcription_product_ids.has_value());
        }
    }
}

TEST(GameInitialManager, LogGateFollowsTheSetting) {
    ServiceFixture f;
    auto& boot = f.h.runtime.CreateEntity("Services").AddComponent<GameInitialManager>();
    // Nothing has been read yet, and the gate starts open. The same component is then given a
    // document that closes it.
    boot.ShowLog("before");
    EXPECT_TRUE(f.h.LogContains("GameInitialManager->before"));
    boot.settingJson = {"BuildSetting.json", R"({"enable_log_analytics": false})"};
    boot.ReadSettings();
    boot.ShowLog("after");
    EXPECT_FALSE(f.h.LogContains("GameInitialManager->after"));
    boot.ShowGM(true);  // no console assigned: nothing happens
}

TEST(GameInitialManager, StartsTheClientAtOnceAndTheRestAfterATenthOfASecond) {
    BootFixture f;
    f.h.Frame();
    // Taken after the first frame, as the start of the 0.1 second wait.
    const double started = engine::Time::time();
    f.h.Frame();  // the check answers at the start of the next frame
    EXPECT_EQ(sdk::DependencyChecker::record().Calls("checkDependencies").size(), 1u);
    EXPECT_EQ(SingletonMono<DoOnMainThread>::IsInstanceValid(), true);
    double serviceStart = -1;
    // Stops at the first frame whose log shows the service start. If 20 frames pass without it,
    // serviceStart stays -1 and the lower bound below fails.
    for (int i = 0; i < 20 && serviceStart < 0; ++i) {
        f.h.Frame();
        if (f.h.LogContains("GameInitialManager->GameInitialManager:InitialService")) serviceStart = engine::Time::time();
    }
    // The small allowance absorbs rounding in the clock. The upper bound grants two frames, since
    // the wait can only be noticed on a frame.
    EXPECT_GE(serviceStart - started, 0.1 - 1e-6);
    EXPECT_LT(serviceStart - started, 0.1 + 2 * f.h.step);

    size_t service = f.LogIndex("GameInitialManager:InitialService"), key = f.LogIndex("==> firebase remote key ironsoucre"),
           ads = f.LogIndex("Ads - Initializing IronSource:"), attribution = f.LogIndex("Appsflyer Init:"),
           done = f.LogIndex("GameInitialManager->Finish Initilal all third party services");
    // The lines must appear in this order: service start, remote key, ads, attribution, finish.
    EXPECT_LT(service, key);
    EXPECT_LT(key, ads);
    EXPECT_LT(ads, attribution);
    EXPECT_LT(attribution, done);
    EXPECT_NE(done, SIZE_MAX);

    std::vector<std::string> calls;
    for (auto& e : AttributionSdk::record().Entries()) calls.push_back(e["call"]);
    // Compares the whole list, so an extra, missing or reordered call fails.
    EXPECT_EQ(calls, (std::vector<std::string>{"setDevKey", "setAppId", "start", "getConversionData", "trackAppLaunch",
                                               "trackRichEvent"}));
    auto open = AttributionSdk::record().Calls("trackRichEvent");
    EXPECT_EQ(open[0]["name"], "af_open_session");
    EXPECT_EQ(open[0]["values"], (nlohmann::json{{"af_count", "1"}}));
    // The id comes from the application, not from the settings document.
    EXPECT_EQ(AttributionSdk::record().Calls("setAppId")[0]["appId"], engine::Application::identifier());
    EXPECT_TRUE(AttributionSdk::record().Calls("start")[0]["keyGiven"].get<bool>());
    EXPECT_TRUE(AnalyticService::Instance().IsInitAppFlyerSuccess());
    EXPECT_FALSE(f.h.LogContains("==========EVENT NAME: af_open_session"));
    // Start-up attaches exactly one handler, so a purchase is not handled twice.
    EXPECT_EQ(IAPService::Instance().onFinishBuyProccess.Count(), 1u);
}

TEST(GameInitialManager, ThePurchaseLineCountsTheProductLists) {
    BootFixture f;
    // Goes past the 0.1 second wait, so the purchase service has been initialised before its
    // outcome is delivered by hand on the next line.
    f.h.Step(0.2f);
    IAPService::Instance().OnFinishInit(true);
    EXPECT_TRUE(f.h.LogContains("GameInitialManager->InitIAPService:True, comsumable=2, non-comsumable=1, subcription=0"));
}

TEST(GameInitialManager, WithoutSettingsOnlyTheClientStarts) {
    BootFixture f(nullptr);
    // At 0.05 seconds the wait is still running and no error is due; the next step brings the
    // total to 0.15 and the message must be there.
    f.h.Step(0.05f);
    EXPECT_FALSE(f.h.LogContains("Kvo Cannot Initial any Service"));
    f.h.Step(0.1f);
    EXPECT_TRUE(f.h.LogContains("GameInitialManager->Kvo Cannot Initial any Service dueto Error setting Json, please drag "
                                "BuildGame/BuildSetting.json to GameInitialManager->settingJson"));
    f.Settle();
    // The client does not depend on the document, so its check still runs, and only once.
    EXPECT_EQ(sdk::DependencyChecker::record().Calls("checkDependencies").size(), 1u);
    EXPECT_TRUE(AttributionSdk::record().Entries().empty());
    EXPECT_FALSE(f.h.LogContains("InitialService"));
    EXPECT_EQ(IAPService::Instance().onFinishBuyProccess.Count(), 0u);
}

TEST(GameInitialManager, DevelopmentLogFollowsTheSettingFromTheServiceStart) {
    BootFixture f(R"({"enable_log_analytics": false})");
    // The client's answers arrive on workers at no fixed frame: let them land before the
    // service start, and look only at what is logged from then on.
    f.h.Frame();
    f.Settle();
    f.h.ClearLog();
    f.h.Step(0.2f);
    // Fetches again after the service start, so that remote values arrive while the log is
    // switched off.
    f.client.FetchRemoteDataData(false);
    f.Settle();
    EXPECT_FALSE(Development::isActiveLog);
    EXPECT_FALSE(f.h.LogContains("==> firebase remote key"));
    EXPECT_FALSE(f.h.LogContains("GameInitialManager->"));
    // Also shows that the service start came after ClearLog, so the missing lines above were held
    // back and not simply cleared.
    EXPECT_TRUE(f.h.LogContains("Appsflyer Init:"));  // an engine log line, not gated
}

TEST(GameInitialManager, RegistersDefaultsWhenReadyAndLogsFetchedValues) {
    BootFixture f;
    f.h.Step(0.2f);
    f.Settle();
    EXPECT_TRUE(f.h.LogContains("GameInitialManager->SetDefaultValueForRemoteConfig"));
    EXPECT_EQ(RemoteConfig::Keys().size(), 13u);
    // The value from the settings document is registered as the remote default.
    EXPECT_EQ(RemoteConfig::GetValue("ironsrc_android_key").StringValue(), "a1b2c3d4");
    EXPECT_EQ(RemoteConfig::GetValue("is_intertitial_reward_active").BooleanValue(), false);
    EXPECT_TRUE(f.h.LogContains("GameInitialManager->OnRemoteConfigFetchComplete:True"));
    // The last two values are the team id and the app id from the settings document.
    EXPECT_TRUE(f.h.LogContains("Get Remote Config ==>default value,1,2,not setup variable,TEAM012345,0123456789"));
}

TEST(GameInitialManager, AFetchAfterDisablingIsNotLogged) {
    BootFixture f;
    f.h.Step(0.2f);
    f.Settle();
    // The first fetch has already logged its result, hence the clearing below. The second one
    // still completes in the client, but the disabled component must not react to it.
    f.boot.SetEnabled(false);
    f.h.ClearLog();
    f.client.FetchRemoteDataData(false);
    f.Settle();
    EXPECT_TRUE(f.h.LogContains("Firebase RemoteConfig Fetch completed successfully!"));
    EXPECT_FALSE(f.h.LogContains("OnRemoteConfigFetchComplete"));
}

TEST(GameInitialManager, SwitchesTheConsoleOffAtStart) {
    BootFixture f;
    auto& console = f.h.runtime.CreateEntity("Console");
    // Assigned before the first frame, because that frame switches the console off.
    f.boot.gmCommand = &console;
    f.h.Frame();
    EXPECT_FALSE(console.activeSelf());
    f.boot.ShowGM(true);
    EXPECT_TRUE(console.activeSelf());
}
