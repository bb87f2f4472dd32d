#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AdvertisingId.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/DependencyChecker.h"
#include "sdk/EngineAnalytics.h"
#include "sdk/EventTracker.h"
#include "sdk/HouseAdsPlugin.h"
#include "sdk/PushMessaging.h"
#include "sdk/RemoteConfig.h"
#include "sdk/SdkMainThread.h"
#include "sdk/SdkSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/testing/Harness.h"
#include "services/purchase/IAPService.h"
#include "services/utils/Development.h"
#include "services/utils/DoOnMainThread.h"
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

// A fresh data folder (with the log file in it), stand-ins that remember nothing, and a
// harness. Lines logged on worker threads reach only the log file, so tests read that too.
class ServiceFixture {
public:
    // `onDisk`: the preference store is the data folder's database rather than memory.
    explicit ServiceFixture(bool onDisk = false)
        : dataDir(MakeDir()),
          h(1, onDisk ? std::make_unique<engine::SqlitePreferenceStore>(engine::PlayerPrefs::DefaultPath()) : nullptr) {
        sdk::SdkSettings::Reset();
        sdk::AnalyticsSdk::Reset();
        sdk::AttributionSdk::Reset();
        sdk::PushMessaging::Reset();
        sdk::RemoteConfig::Reset();
        sdk::EngineAnalytics::record().Clear();
        sdk::EventTracker::record().Clear();
        sdk::DependencyChecker::record().Clear();
        sdk::AdMediationSdk::Reset();
        sdk::HouseAdsPlugin::Reset();
        sdk::AdvertisingId::Reset();
        sdk::SdkMainThread::Clear();
        Kestrova::Utils::IAPService::EventPurchaseSuccess.Clear();
        Development::SetActiveLog(true);
    }
    ~ServiceFixture() {
        h.runtime.Shutdown();
        Kestrova::Utils::DoOnMainThread::tasks().Drain();
        engine::Log::SetFile("");
        engine::Assets::ClearOverrides();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Runs frames until no stand-in's answer waits on the clock and the main thread has taken
    // every result (a result may ask for further answers), for at most `seconds` of game time.
    // The main-thread stand-ins' answers (ads) keep their own pace.
    void Settle(double seconds = 30) {
        for (int frame = 0; frame == 0 || frame * h.step < seconds; ++frame) {
            h.Frame();
            if (engine::Clock::Current().pending() == 0 && Kestrova::Utils::DoOnMainThread::tasks().Count() == 0) return;
        }
    }
    std::string LogFile() const { return engine::Assets::ReadFile(dataDir + "/tennis.log").value_or(""); }
    bool Logged(const std::string& text) const { return h.LogContains(text) || LogFile().find(text) != std::string::npos; }

    std::string dataDir;
    engine::testing::Harness h;

private:
    static std::string MakeDir() {
        static int counter = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("tennis-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        engine::Application::Init(dir.string());
        return engine::Application::persistentDataPath();
    }
};
