#pragma once
#include "engine/core/Assets.h"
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
#include "sdk/SdkWorker.h"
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
        sdk::SdkWorker::WaitIdle();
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
        sdk::SdkWorker::WaitIdle();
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
            sdk::SdkWorker::WaitIdle();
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
