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

// A harness (with its fresh data folder and the log file in it) and stand-ins that remember
// nothing. Lines logged on worker threads reach only the log file, so tests read that too.
class ServiceFixture {
public:
    // `onDisk`: the preference store is the data folder's database rather than memory.
    explicit ServiceFixture(bool onDisk = false) : dataDir(engine::Application::persistentDataPath()) {
        if (onDisk) engine::PlayerPrefs::Use(std::make_unique<engine::SqlitePreferenceStore>(engine::PlayerPrefs::DefaultPath()));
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

    engine::testing::Harness h;  // first: the fixture's run is the harness's context
    std::string dataDir;         // the harness's own, removed with it
};
