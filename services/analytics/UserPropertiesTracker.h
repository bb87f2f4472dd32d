#pragma once
#include "engine/core/ContextValue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace Kestrova::Utils {

// Lifetime counters and totals about the user, kept in the preference store and reported at
// once as user properties of the vendor's analytics; also the foreground time, measured between
// resume and pause or quit. Placed in the start-up scene; a second one removes itself.
class UserPropertiesTracker : public engine::Behaviour {
    struct Kept {
        engine::Ref<UserPropertiesTracker> instance;
    };

public:
    void Fields(engine::FieldVisitor& f) override { f.Type("UserPropertiesTracker"); }
    static constexpr const char* AB = "ab";
    static constexpr const char* UID = "uid";
    static constexpr const char* BANNERADS_CLICK = "bannerads_click";
    static constexpr const char* BANNERADS_SHOW = "bannerads_show";
    static constexpr const char* FULLADS_CLICK = "fullads_click";
    static constexpr const char* FULLADS_FINISH = "fullads_finish";
    static constexpr const char* FULLADS_SHOW = "fullads_show";
    static constexpr const char* VIDEOADS_CLICK = "videoads_click";
    static constexpr const char* VIDEOADS_FINISH = "videoads_finish";
    static constexpr const char* VIDEOADS_SHOW = "videoads_show";
    static constexpr const char* IAPLTV = "iapltv";
    static constexpr const char* LVL = "lvl";
    static constexpr const char* SCREEN = "screen";
    static constexpr const char* SESSION = "session";
    static constexpr const char* SESSION_DURATION = "session_duration";
    static constexpr const char* SONG_BUY = "song_buy";
    static constexpr const char* SONG_END = "song_end";
    static constexpr const char* SONG_START = "song_start";
    static constexpr const char* TOTAL_TIME = "total_time";
    static constexpr const char* PLAY_TIME = "play_time";
    static constexpr const char* CCOL = "ccol";
    static constexpr const char* COWN = "cown";
    static constexpr const char* SCOL = "scol";
    static constexpr const char* SOWN = "sown";

    // The current context's.

    static inline engine::ContextValue<Kept, engine::Ref<UserPropertiesTracker>, &Kept::instance> instance;
    std::map<std::string, std::string> keyMap;
    // Start of the current foreground measurement, on the engine's monotonic real-time clock,
    // so that a change of the device clock cannot make the total jump or go negative.
    std::optional<double> curTotalTime;
    std::chrono::system_clock::time_point curPlayTime{};
    float playTimePassed = 0;

    // The registered tracker; logs an error and gives nothing when there is none.
    static UserPropertiesTracker* Instance();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void AddInterstitialClickCount() { AddCount(FULLADS_CLICK); }
    void AddInterstitialShowCount() { AddCount(FULLADS_SHOW); }
    void AddInterstitialFinishCount() { AddCount(FULLADS_FINISH); }
    void AddRewardVideoClickCount() { AddCount(VIDEOADS_CLICK); }
    void AddRewardVideoShowCount() { AddCount(VIDEOADS_SHOW); }
    void AddRewardVideoFinishCount() { AddCount(VIDEOADS_FINISH); }
    void AddBannerAdsClickCount() { AddCount(BANNERADS_CLICK); }
    void AddBannerAdsShowCount() { AddCount(BANNERADS_SHOW); }
    void AddIAPLtvCount() { AddCount(IAPLTV); }
    void AddSessionCount() { AddCount(SESSION); }
    void AddSongBuy() { AddCount(SONG_BUY); }
    void AddSongStart();
    void AddSongEnd();
    void AddSownCount() { AddCount(SOWN); }

    void AddTotalPlayTime(float value) { AddTotal(TOTAL_TIME, value); }
    void AddTimeSP(float value) { AddTotal(PLAY_TIME, value); }
    void UpdateTotalPlayTime() { AddTotalPlayTime(MeasureForegroundTime()); }
    void UpdateTotalTimeSP() { AddTimeSP(playTimePassed); }
    void AddPlayTimePass(float time) { playTimePassed += time; }

    void SetLevel(int level) { SetProperty(LVL, std::to_string(level)); }
    void AddSessionDuration(int timeDuration) { SetProperty(SESSION_DURATION, std::to_string(timeDuration)); }
    void AddScreen(const std::string& screen) { SetProperty(SCREEN, screen); }
    void SetUID(const std::string& value) { SetProperty(UID, value); }
    void SetABTestting(const std::string& ABValue) {}

    // Reports one value under the user-property name mapped to `key`; false for an unknown key.
    bool SetProperty(const std::string& key, const std::string& value);

private:
    void AddCount(const std::string& key);
    void AddTotal(const std::string& key, float value);
    // Seconds since the last measurement; the first one only starts measuring.
    float MeasureForegroundTime();
};

}  // namespace Kestrova::Utils
