/*
 * Pays a reward on a click, then keeps the button locked until the server's clock says the waiting
 * period is over. The saved timer string carries the state: empty means claimable at once,
 * "Standby" means claimed but not yet stamped, and anything else is the server time at which the
 * period began. Start, a click and a countdown that runs out all lead through StartCheck to
 * CheckTime, which passes the fetched time to UpdateTimer and ConfigureTimer. Update merely
 * animates the bar between checks and never unlocks the button itself.
 */
#include "meta/DailyReward.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/SavedNumbers.h"
#include "meta/ServerTime.h"
#include "meta/TimeManager.h"
#include <algorithm>
#include <string>

using engine::Log;
using engine::PlayerPrefs;

void DailyReward::Fields(engine::FieldVisitor& f) {
    f.Type("DailyReward");
    f("timeLabel", timeLabel);
    f("timerButton", timerButton);
    f("_progress", _progress);
    f("hours", hours);
    f("minutes", minutes);
    f("seconds", seconds);
    f("RewardToEarn", RewardToEarn);
    f.Method("rewardClicked", [this] { rewardClicked(); });
}


void DailyReward::Enable() {
    if (timerButton) timerButton->interactable = true;
    if (timeLabel) timeLabel->text = "CLAIM REWARD";
}

void DailyReward::Disable(const char* caption) {
    if (timerButton) timerButton->interactable = false;
    if (timeLabel) timeLabel->text = caption;
}

void DailyReward::Start() {
    if (PlayerPrefs::GetString(GameKeys::Timer).empty()) {
        Log::Info("==> Enableing button");
        Enable();
        return;
    }
    Disable("NOT READY");
    StartCheck();
}

void DailyReward::StartCheck() {
    // Stopping the earlier check keeps two loops from writing the button and the retry delay at
    // once.
    if (_check) StopRoutine(_check);
    _check = StartRoutine(CheckTime());
}

engine::Routine DailyReward::CheckTime() {
    for (;;) {
        Disable("Checking the time");
        Log::Info("==> Checking for new time");
        TimeManager* time = TimeManager::sharedInstance;
        if (time) co_await time->StartRoutine(time->getTime());
        // The time manager may be gone after the wait; ask the live one.
        time = TimeManager::sharedInstance;
        if (time && time->lastFetchSucceeded()) break;
        // No server time, no verdict: the reward is neither paid again nor lost, and the
        // server is asked again a little later.
        Disable("NOT READY");
        // The delay is taken before it is doubled, so the waits run 5, 10, 20, 40, 60 and then
        // stay at 60 seconds.
        float delay = _retryDelay;
        _retryDelay = std::min(_retryDelay * 2, longestRetryDelay);
        co_await engine::WaitForSeconds(delay);
    }
    _retryDelay = firstRetryDelay;
    // The loop ends only with a live time manager, and nothing is awaited since, so the instance
    // can be used without another test.
    UpdateTimer(TimeManager::sharedInstance->getCurrentDateNow(), TimeManager::sharedInstance->getCurrentTimeNow());
    Log::Info("==> Time check complete!");
}

void DailyReward::UpdateTimer(int serverDate, const std::string& serverTime) {
    const std::string timer = PlayerPrefs::GetString(GameKeys::Timer);
    // A server time that cannot be read counts as midnight.
    int serverSeconds = ServerTime::SecondsOfDay(serverTime).value_or(0);
    // A claim is waiting for its stamp. The server's time and date are saved first because
    // ConfigureTimer reads the start back from the store; elapsed is then 0 and the full period
    // lies ahead.
    if (timer == "Standby") {
        PlayerPrefs::SetString(GameKeys::Timer, serverTime);
        PlayerPrefs::SetInt(GameKeys::Date, serverDate);
        Log::Info("Day had passed - configuring now");
        ConfigureTimer(serverSeconds);
    } else if (!timer.empty()) {
        int stored = PlayerPrefs::GetInt(GameKeys::Date);
        // A later date ends the wait whatever the hour, since seconds of the day can be compared
        // only within one date.
        if (serverDate > stored) {
            Log::Info("Day has passed");
            _timerIsReady = false;
            _timerComplete = true;
            Enable();
        } else if (serverDate == stored) {
            Log::Info("Same Day - configuring now");
            ConfigureTimer(serverSeconds);
        } else {
            Log::Info("error with date");
        }
    } else {
        Log::Info("Day had passed - configuring now");
        ConfigureTimer(serverSeconds);
    }
}

void DailyReward::ConfigureTimer(int serverSeconds) {
    // A stored time that cannot be read counts as the start of the day: the period then ends
    // no later than it would have.
    _startTime = ServerTime::SecondsOfDay(PlayerPrefs::GetString(GameKeys::Timer)).value_or(0);
    _endTime = hours * 3600 + minutes * 60 + seconds;
    int elapsed = serverSeconds - _startTime;
    // With a period of 4 hours (14400 s), a start at 36000 and a server time of 39600, elapsed is
    // 3600, 10800 seconds remain and the bar stands at 0.75.
    _remainingTime = _endTime - elapsed;
    // A period of zero would divide by zero; the test below then finds it over as soon as elapsed
    // reaches 0.
    _value = _endTime > 0 ? float(_remainingTime) / float(_endTime) : 0;
    if (_progress) _progress->SetFillAmount(std::clamp(_value, 0.0f, 1.0f));
    if (elapsed >= _endTime) {
        _timerComplete = true;
        _timerIsReady = false;
        Enable();
    } else {
        _timerComplete = false;
        Disable("NOT READY");
        _timerIsReady = true;
    }
}

// Counts down with frame time from the fraction ConfigureTimer left. It rests while no period is
// running or once the countdown has ended.
void DailyReward::Update() {
    if (!_timerIsReady || _timerComplete || PlayerPrefs::GetString(GameKeys::Timer).empty()) return;
    _value -= engine::Time::deltaTime() / float(_endTime);
    if (_progress) _progress->SetFillAmount(_value);
    if (_value <= 0) {
        Log::Info("==> Validating time to make sure no speed hack!");
        StartCheck();
        // Keeps the following frames from starting the check again while it waits for the server.
        _timerComplete = true;
    }
}

void DailyReward::rewardClicked() {
    Log::Info("==> Claim Button Clicked");
    SavedNumbers::Earn(RewardToEarn);
    Log::Info("YOU EARN " + std::to_string(RewardToEarn) + " REWARDS");
    // Must be stored before the check starts, because UpdateTimer takes this word as the order to
    // begin a new period.
    PlayerPrefs::SetString(GameKeys::Timer, "Standby");
    _timerIsReady = false;
    StartCheck();
}
