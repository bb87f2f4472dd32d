#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/AdvertisingId.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/DependencyChecker.h"
#include "engine/sdk/EngineAnalytics.h"
#include "engine/sdk/EventTracker.h"
#include "engine/sdk/HouseAdsPlugin.h"
#include "engine/sdk/PushMessaging.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkMainThread.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SdkWorker.h"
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
        engine::sdk::SdkWorker::WaitIdle();
        engine::sdk::SdkSettings::Reset();
        engine::sdk::AnalyticsSdk::Reset();
        engine::sdk::AttributionSdk::Reset();
        engine::sdk::PushMessaging::Reset();
        engine::sdk::RemoteConfig::Reset();
        engine::sdk::EngineAnalytics::record().Clear();
        engine::sdk::EventTracker::record().Clear();
        engine::sdk::DependencyChecker::record().Clear();
        engine::sdk::AdMediationSdk::Reset();
        engine::sdk::HouseAdsPlugin::Reset();
        engine::sdk::AdvertisingId::Reset();
        engine::sdk::SdkMainThread::Clear();
        Kestrova::Utils::IAPService::EventPurchaseSuccess.Clear();
        Development::SetActiveLog(true);
    }
    ~ServiceFixture() {
        engine::sdk::SdkWorker::WaitIdle();
        h.runtime.Shutdown();
        Kestrova::Utils::DoOnMainThread::tasks().Drain();
        engine::Log::SetFile("");
        engine::Assets::ClearOverrides();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Lets the stand-ins' workers finish and the main thread take their results, a few rounds
    // deep (a continuation may start further work).
    void Settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            engine::sdk::SdkWorker::WaitIdle();
            h.Frame();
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
