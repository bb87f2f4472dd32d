/*
 * Keeps running counters and totals in PlayerPrefs and reports each new value as a user property.
 * Awake fills keyMap, which SetProperty uses to translate a key into the reported name, so reports
 * made before Awake are refused. Song play time gathers in playTimePassed between AddSongStart and
 * AddSongEnd, while foreground time comes from the difference between two clock readings.
 */
#include "services/analytics/UserPropertiesTracker.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/SdkValue.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/utils/Development.h"

namespace Kestrova::Utils {

UserPropertiesTracker* UserPropertiesTracker::Instance() {
    if (!instance) engine::Log::Error("InterstitialManager instance is null, is this an error?");
    return instance.Get();
}

void UserPropertiesTracker::Awake() {
    if (!instance) {
        instance = this;
        // These keys are reported under their own names; a new property needs an entry here or
        // SetProperty rejects it.
        for (const char* key : {AB,
                                UID,
                                BANNERADS_CLICK,
                                BANNERADS_SHOW,
                                FULLADS_CLICK,
                                FULLADS_FINISH,
                                FULLADS_SHOW,
                                VIDEOADS_CLICK,
                                VIDEOADS_FINISH,
                                VIDEOADS_SHOW,
                                IAPLTV,
                                LVL,
                                SCREEN,
                                SESSION,
                                SESSION_DURATION,
                                SONG_BUY,
                                SONG_END,
                                SONG_START,
                                TOTAL_TIME,
                                PLAY_TIME})
            keyMap[key] = key;
        // These four keys are aliases: a value set under ccol, for example, is reported as
        // song_end.
        keyMap[CCOL] = SONG_END;
        keyMap[COWN] = SONG_START;
        keyMap[SCOL] = TOTAL_TIME;
        keyMap[SOWN] = PLAY_TIME;
    } else if (instance.Get() != this) {
        engine::Destroy(*this);
    }
}

void UserPropertiesTracker::OnApplicationPause(bool paused) {
    // Resuming only moves the mark, so time in the background is not counted: with a pause at 160
    // s and a resume at 200 s, the next measurement starts from 200.
    if (paused) AddTotalPlayTime(MeasureForegroundTime());
    else curTotalTime = engine::Time::realtimeSinceStartup();
}

void UserPropertiesTracker::OnApplicationQuit() { AddTotalPlayTime(MeasureForegroundTime()); }

// Returns the time since the mark and moves the mark to now, so successive calls do not count the
// same seconds twice. With the mark at 100 and the clock at 160 it returns 60, and the next call
// counts from 160.
float UserPropertiesTracker::MeasureForegroundTime() {
    double now = engine::Time::realtimeSinceStartup();
    if (!curTotalTime) {
        curTotalTime = now;
        return 0;
    }
    double seconds = now - *curTotalTime;
    curTotalTime = now;
    return seconds > 0 ? float(seconds) : 0.0f;
}

void UserPropertiesTracker::AddSongStart() {
    AddCount(SONG_START);
    curPlayTime = std::chrono::system_clock::now();
    // Starts the new song from zero; otherwise the previous song's seconds would be added again at
    // the next AddSongEnd.
    playTimePassed = 0;
}

void UserPropertiesTracker::AddSongEnd() {
    AddCount(SONG_END);
    // Adds what AddPlayTimePass has gathered since the song started: steps of 1.5 and 2 seconds
    // add 3.5 to the stored play time.
    AddTimeSP(playTimePassed);
}

bool UserPropertiesTracker::SetProperty(const std::string& key, const std::string& value) {
    auto it = keyMap.find(key);
    if (it == keyMap.end()) {
        engine::Log::Error(entity().name + " you are not init for this key, and it not be tracked!");
        return false;
    }
    Development::Log("UserPropertiesTracker [" + key + "] : " + value, 3);
    sdk::AnalyticsSdk::SetUserProperty(it->second, value);
    return true;
}

// A key not stored yet counts from 0, so the first call reports and stores 1; a stored 4 becomes
// 5. The store is updated even if SetProperty refuses the key.
void UserPropertiesTracker::AddCount(const std::string& key) {
    int value = engine::PlayerPrefs::GetInt(key, 0) + 1;
    SetProperty(key, std::to_string(value));
    engine::PlayerPrefs::SetInt(key, value);
}

void UserPropertiesTracker::AddTotal(const std::string& key, float value) {
    // The same scheme for float sums: a stored 10.5 plus 2 reports and stores 12.5.
    float total = engine::PlayerPrefs::GetFloat(key, 0) + value;
    SetProperty(key, sdk::ToText(total));
    engine::PlayerPrefs::SetFloat(key, total);
}

}  // namespace Kestrova::Utils
