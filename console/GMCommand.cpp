/*
 * Publishes the built-in commands as a method table and carries them out by calling the registry,
 * the quality settings or the ad manager. The help and quality entries are static and need no
 * object, while the ad entries are members because they use the callbacks stored at construction.
 * A returned string is the command's reply; a missing scene service is reported by throwing
 * instead.
 */
#include "console/GMCommand.h"
#include "console/CommandMethods.h"
#include "console/ConsoleCommands.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/ads/AdHelper.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/bootstrap/GameInitialManager.h"
#include <stdexcept>

namespace Quill::GMConsole {
namespace {

// Looked up afresh on each command, so no pointer to the ad manager is kept between commands.
Kestrova::Utils::AdHelper& Ads() {
    Kestrova::Utils::AdHelper* ads = Kestrova::Utils::AdHelper::Instance();
    if (!ads) throw std::runtime_error("There is no ad manager in this scene");
    return *ads;
}

}  // namespace

// The lambdas capture nothing, so a copy of one does not depend on this object's lifetime.
GMCommand::GMCommand()
    : _onWatchedReward([] { engine::Log::Info("GMTool: on watched ad reward"); }),
      _onFailedReward([] { engine::Log::Info("GMTool: on failed watch video reward"); }),
      _onBannerShown([] { engine::Log::Info("GMTool: on show banner ads success"); }),
      _onBannerFailed([] { engine::Log::Info("GMTool: on show banner ads fail"); }) {}

// The table is a function-local static, built on the first call and shared by all instances, so
// the reference stays valid after any one instance is gone. The casts on Help choose between its
// two overloads, whose address would otherwise be ambiguous.
const std::vector<MethodInfo>& GMCommand::Methods() const {
    static const std::vector<MethodInfo> methods =
        CommandMethods<GMCommand>()
            .Static("Help", static_cast<std::string (*)()>(&GMCommand::Help), {}, "Display all available command")
            .Static("Help", static_cast<std::string (*)(const std::string&)>(&GMCommand::Help), {"command"},
                    "Display a specific command")
            .Static("Quality", &GMCommand::Quality, {"value"}, "Change current quality settings.",
                    "Params> 0: Fastest, 1: Fast, 2: Simple, 3: Good, 4: Beautiful, 5: Fantastic.")
            .Static("CheckQuality", &GMCommand::CheckQuality, {}, "Get current quality settings.")
            .Member("InitAds", &GMCommand::InitAds, {}, "AdsInitialized")
            .Member("AdsFull", &GMCommand::AdsFull, {}, "AdsFull")
            .Member("AdsReward", &GMCommand::AdsReward, {}, "AdsReward")
            .Member("AdsBanner", &GMCommand::AdsBanner, {}, "AdsBanner")
            .list;
    return methods;
}

std::string GMCommand::Help() { return ConsoleCommands::GetAllCommandHelps(); }

std::string GMCommand::Help(const std::string& command) { return ConsoleCommands::GetCommandHelp(command); }

std::string GMCommand::Quality(int32_t value) {
    engine::QualitySettings::SetQualityLevel(value);
    // Reads the level back rather than echoing `value`, so the reply shows what the engine reports
    // after the change.
    return "Quality now set to: " + CheckQuality();
}

std::string GMCommand::CheckQuality() {
    int level = engine::QualitySettings::GetQualityLevel();
    return engine::QualitySettings::names().at(level) + " (" + std::to_string(level) + ")";
}

std::string GMCommand::InitAds() {
    using Kestrova::Utils::GameInitialManager;
    GameInitialManager* bootstrap = GameInitialManager::Current();
    const Kestrova::Utils::InitialSettingData* settings = bootstrap ? bootstrap->InitSettingData() : nullptr;
    // Checked before Ads(), so when both the bootstrap and the ad manager are missing, the error
    // names the bootstrap.
    if (!settings) throw std::runtime_error("There is no service bootstrap with build settings in this scene");
    Ads().Initialize(settings->ironsrc_android_key, Kestrova::Utils::UserPropertiesTracker::Instance());
    return "Call Open Ads initialized";
}

std::string GMCommand::AdsFull() {
    // None of the stored callbacks is handed over, so this class logs nothing about how the
    // interstitial ends.
    Ads().ShowInterstitial(nullptr, nullptr, Kestrova::Utils::IntertitialAds);
    return "Call Open Ads Full";
}

std::string GMCommand::AdsReward() {
    // The reply below only says that the request was made; the outcome shows up later as a
    // "GMTool:" log line from one of the callbacks.
    Ads().ShowRewardVideo(Kestrova::Utils::Ruby, _onWatchedReward, _onFailedReward);
    return "Call Open Ads reward";
}

std::string GMCommand::AdsBanner() {
    Ads().ShowBannerAds(Kestrova::Utils::Ruby, Kestrova::Utils::AdsBannerPosition::BOTTOM, _onBannerShown, _onBannerFailed);
    return "Call Open Ads Banner";
}

}  // namespace Quill::GMConsole
