/*
 * Checks when timers fire and which time the clock reports, under a harness with a fixed step and
 * under a host that measures real time. Timers run at the start of a frame, ahead of Update, by
 * due time and then by the order they were set. What is still waiting when a host ends is dropped.
 */
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/host/GameHost.h"
#include "engine/testing/Harness.h"
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Notes, in each Update, the timers that ran before it.
class TimerWatcher : public Behaviour {
public:
    std::vector<std::string>* ran = nullptr;
    std::vector<std::string> seen;
    // Stores the number of timers run so far. The list has to be attached before the first frame,
    // since it is read here unchecked.
    void Update() override { seen.push_back(std::to_string(ran->size())); }
};

}  // namespace

TEST(Clock, RunsTheDueTimersAtTheFrameStartInDueThenSettingOrder) {
    engine::testing::Harness h;
    h.step = 0.1f;
    Clock& clock = Clock::Current();
    std::vector<std::string> ran;
    auto& watcher = h.runtime.CreateEntity("watcher").AddComponent<TimerWatcher>();
    watcher.ran = &ran;
    // Set first but due last, so running timers in the order of setting would show.
    clock.After(0.25, [&] { ran.push_back("late"); });
    clock.After(0.15, [&] { ran.push_back("b"); });
    clock.At(0.15, [&] { ran.push_back("c"); });
    clock.After(0.05, [&] {
        ran.push_back("a");
        // Due by this frame's start: in this pass, in due order with those already waiting.
        clock.After(0, [&] { ran.push_back("a-then"); });
        clock.At(-1, [&] { ran.push_back("a-past"); });
        // Not due yet: a later frame.
        clock.After(0.1, [&] { ran.push_back("a-later"); });
    });
    clock.At(0.1, [&] { ran.push_back("on-time"); });

    // "a" is due at 0.05 and adds three timers. The one for -1 sorts ahead of all that wait, and
    // "a-then" is due at 0.1 like "on-time" but was set later, so it follows it.
    h.Frame();  // starts at 0.1
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a-past", "on-time", "a-then"}));
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"4"}) << "Update ran before the timers due at the frame's start";
    h.Frame();  // 0.2
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a-past", "on-time", "a-then", "b", "c", "a-later"}));
    h.Frame();  // 0.3
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(clock.pending(), 0u);
}

TEST(Clock, ATimerSetDuringAFrameWaitsForTheNextFrameStart) {
    engine::testing::Harness h;
    h.Frames(2);
    int runs = 0;
    Clock::Current().After(0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    h.Frame();
    EXPECT_EQ(runs, 1);
}

TEST(Clock, HeadlessTimeIsTheSumOfTheStepsWhateverTheMachinesPace) {
    engine::testing::Harness h;
    h.step = 0.25f;
    // Real time passes here that must not show in the clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    h.Frames(3);
    EXPECT_DOUBLE_EQ(Clock::Current().now(), 0.75);
    EXPECT_DOUBLE_EQ(Clock::Current().wallTime(), Clock::kHeadlessEpoch + 0.75);
    EXPECT_DOUBLE_EQ(Clock::Current().now(), Time::realtimeSinceStartup());
}

TEST(Clock, AMeasuringHostFollowsTheWallClock) {
    GameHost host({.physics = false, .http = false});
    ASSERT_TRUE(host.Frame().ok());
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(Clock::Current().wallTime(), wall, 5.0);
}

TEST(Clock, TimersNotDueWhenTheHostEndsAreDroppedAndANewHostStartsAtZero) {
    int runs = 0;
    {
        engine::testing::Harness h;
        h.Frames(3);
        Clock::Current().After(10, [&] { ++runs; });
        // Due by the next frame start, yet dropped too, since the host ends first.
        Clock::Current().After(0, [&] { ++runs; });
        h.host.Shutdown();
        EXPECT_EQ(Clock::Current().pending(), 0u);
    }
    engine::testing::Harness next;
    EXPECT_EQ(Clock::Current().now(), 0.0);
    // Goes past the 10 s of the first timer, so one carried over would run.
    next.Step(11);
    EXPECT_EQ(runs, 0);
}
