#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The reward button, claimable once per waiting period measured against the time server.
class DailyReward : public engine::Behaviour {
public:
    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Button> timerButton;
    engine::Ref<engine::Image> _progress;
    int hours = 0, minutes = 0, seconds = 0;
    int RewardToEarn = 0;

    bool _timerComplete = false;
    bool _timerIsReady = false;
    int _startTime = 0;      // seconds since midnight, server time
    int _endTime = 0;        // the period, seconds
    int _remainingTime = 0;  // seconds
    float _value = 1;

    // Waits before asking a server that did not answer again, doubling up to the last.
    static constexpr float firstRetryDelay = 5, longestRetryDelay = 60;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    void rewardClicked();
    engine::Routine CheckTime();

    float retryDelay() const { return _retryDelay; }

private:
    void StartCheck();
    void UpdateTimer(int serverDate, const std::string& serverTime);
    void ConfigureTimer(int serverSeconds);
    void Enable();
    void Disable(const char* caption);

    float _retryDelay = firstRetryDelay;
    engine::RoutineHandle _check;
};
