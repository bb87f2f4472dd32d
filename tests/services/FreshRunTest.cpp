/*
 * Runs one pair of test harnesses for each row of a table. A row has a step that changes some
 * shared state under the first harness and a check that reads the same state under the second. The
 * first harness is destroyed before the second is built, so whatever the check still finds has
 * outlived its harness. The rows do not depend on each other, and a failing one is reported by
 * name while the rest still run.
 */
#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "console/GMLogger.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/RemoteConfig.h"
#include "sdk/SdkSettings.h"
#include "services/purchase/IAPService.h"
#include "services/utils/Development.h"
#include "services/utils/FileUtilities.h"
#include "services/utils/GlobalData.h"
#include "services/utils/Singleton.h"
#include "services/utils/SystemHelper.h"
#include <functional>
#include <gtest/gtest.h>

using namespace Kestrova::Utils;
using Quill::GMConsole::ConsoleCommands;
using Quill::GMConsole::GMCommandMobileConsole;
using Quill::GMConsole::GMLogger;

namespace {

// A type local to this file, so its Singleton instance is shared with no other code and only the
// table below can have created it.
struct Plain {
    int value = 0;
};

struct Kind {
    const char* name;
    std::function<void(engine::testing::Harness&)> set;  // changes the state in the running harness
    // Takes no harness because it reads only static state. It returns true when nothing is left
    // over.
    std::function<bool()> fresh;                         // whether the running harness sees it as a new run would
};

}  // namespace

// Every kind of state the service layer, the stand-ins and the console keep: set in one test's
// harness, none of it is seen in the next, whatever ran before.
TEST(FreshRun, NothingOneHarnessSetsReachesTheNext) {
    // Each row sets a value that its own check would reject: the logger row turns debug off, and
    // its check returns debug itself. A row whose step left the fresh value in place would pass
    // without proving anything.
    const std::vector<Kind> kinds = {
        {"a stand-in's record", [](auto&) { sdk::AnalyticsSdk::LogEvent("fresh_run"); },
         [] { return sdk::AnalyticsSdk::record().Entries().empty(); }},
        {"a stand-in's own state", [](auto&) { sdk::AnalyticsSdk::SetUserProperty("fresh", "run"); },
         [] { return sdk::AnalyticsSdk::UserProperties().empty(); }},
        {"a stand-in's listeners and units",
         [](auto&) {
             sdk::AdMediationSdk::Subscribe(sdk::AdMediationSdk::InterstitialListener{});
             sdk::AdMediationSdk::Init("key", {sdk::AdMediationSdk::AdUnit::Interstitial});
         },
         [] { return sdk::AdMediationSdk::record().Entries().empty() && !sdk::AdMediationSdk::IsInterstitialReady(); }},
        {"the stand-ins' script",
         [](auto&) {
             sdk::SdkSettings::Set({{"analytics", {{"failEvents", true}}}});
         },
         [] { return sdk::SdkSettings::Section("analytics").empty(); }},
        {"remote defaults",
         [](auto&) {
             sdk::RemoteConfig::SetDefaults({{"fresh", std::string("run")}});
         },
         [] { return sdk::RemoteConfig::Keys().empty(); }},
        {"a singleton", [](auto&) { Singleton<Plain>::Instance().value = 7; }, [] { return !Singleton<Plain>::singleton; }},
        {"the kept entities", [](engine::testing::Harness& h) { h.runtime.CreateEntity("Keeper").AddComponent<GlobalData>(); },
         [] { return GlobalData::cache.Ref().empty(); }},
        {"a notification's subscriber", [](auto&) { IAPService::EventPurchaseSuccess->Add([](const std::string&) {}); },
         [] { return !IAPService::EventPurchaseSuccess->HasSubscribers(); }},
        {"the development log switch", [](auto&) { Development::SetActiveLog(false); },
         [] { return bool(Development::isActiveLog); }},
        {"the encoding switch", [](auto&) { FileUtilities::IS_ENCYPT_GAME = false; },
         [] { return bool(FileUtilities::IS_ENCYPT_GAME); }},
        {"a replaced network id", [](auto&) { SystemHelper::ChangeNetworkIdForTesting("fresh-run"); },
         [] { return SystemHelper::deviceNetworkUniqueID() != "fresh-run"; }},
        {"a console command and its provider",
         [](engine::testing::Harness& h) { h.runtime.CreateEntity("GM Console").AddComponent<GMCommandMobileConsole>(); },
         [] { return ConsoleCommands::GetAllCommands().empty() && !GMCommandMobileConsole::cmdInstance; }},
        {"the logger's settings",
         [](auto&) {
             // Works on a copy and writes the whole struct back, so debug is the only setting that
             // changes.
             GMLogger::Settings s = GMLogger::settings();
             s.debug = false;
             GMLogger::SetSettings(s);
         },
         [] { return GMLogger::settings().debug; }},
        {"a preference", [](auto&) { engine::PlayerPrefs::SetInt("fresh.run", 1); },
         [] { return !engine::PlayerPrefs::HasKey("fresh.run"); }},
    };
    // The inner braces end the first harness before the next begins; without them two harnesses
    // would be alive at once and the check would still see the first one's state.
    for (const Kind& kind : kinds) {
        {
            engine::testing::Harness first;
            kind.set(first);
            // Lets a frame pass with the state in place, so anything the frame itself adds has to
            // be gone as well.
            first.Frame();
        }
        // No frame is run here: the state must be fresh as soon as the harness exists.
        engine::testing::Harness next;
        EXPECT_TRUE(kind.fresh()) << kind.name << " reached the next harness";
    }
}
