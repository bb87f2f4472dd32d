/*
 * Checks how SdkRecord reads its scripted settings, delivers delayed answers and stamps its
 * entries. An answer can be asked for on the main thread or on a worker; either way it is the
 * harness's clock and frames that bring it, so a test asks first and then runs frames. Worker
 * answers write to the test's locals, which atomics or strict ordering protect.
 */
#include "sdk/SdkMainThread.h"
#include "sdk/SdkRecord.h"
#include "sdk/SdkSettings.h"
#include "engine/core/Clock.h"
#include "engine/testing/Harness.h"
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <gtest/gtest.h>

using sdk::SdkRecord;
using sdk::SdkSettings;

namespace {

struct RecordFixture {
    engine::testing::Harness h;
};

}  // namespace

// The second constructor argument names the settings member to read. A record made without one
// gets the default passed in, here 7, even though another member has a delayMs of 5.
TEST(SdkRecord, ReadsOnlyItsOwnMemberOfTheSettings) {
    RecordFixture f;
    SdkSettings::Set({{"push", {{"delayMs", 5}, {"silent", true}}}, {"houseAds", {{"silent", "yes"}}}});
    SdkRecord push("push", "push"), houseAds("houseAds", "houseAds"), unscripted("event_tracker");
    EXPECT_EQ(push.Scripted("delayMs", 0), 5);
    EXPECT_TRUE(push.Told("silent"));
    EXPECT_FALSE(houseAds.Told("silent"));  // a text where a flag belongs keeps the flag off
    EXPECT_FALSE(unscripted.Told("silent"));
    EXPECT_EQ(unscripted.Scripted("delayMs", 7), 7);
}

TEST(SdkRecord, ClearDropsTheMainThreadAnswersOnTheirWayButNotLaterOnes) {
    RecordFixture f;
    SdkRecord record("test_answers", "test");
    int before = 0, after = 0;
    // Even with 0 the answer is not run on the spot: before would be 1 by the time Clear is
    // called.
    record.AnswerOnMainThread(0, [&] { ++before; });
    record.Clear();
    record.AnswerOnMainThread(0, [&] { ++after; });
    f.h.Frames(2);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
}

TEST(SdkRecord, AnswersOnAWorkerThread) {
    RecordFixture f;
    SdkRecord record("test_worker", "test");
    std::atomic<bool> answered = false;
    // Starts as true so that the test passes only if the answer really ran and wrote false. The
    // answer sets answered last, after the thread check is stored.
    std::atomic<bool> onMainThread = true;
    const auto main = std::this_thread::get_id();
    record.AnswerOnWorker([&] {
        onMainThread = std::this_thread::get_id() == main;
        answered = true;
    });
    f.h.Frame();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(onMainThread);
}

namespace {

// Notes the first frame whose Update sees the answer.
class AnswerWatcher : public engine::Behaviour {
public:
    // Must be set before the first frame, since Update reads through it until the answer has been
    // seen.
    const std::atomic<bool>* answered = nullptr;
    long long seenInFrame = -1;
    void Update() override {
        if (seenInFrame < 0 && *answered) seenInFrame = engine::Time::frameCount();
    }
};

}  // namespace

// With a 0.3 s step and a 0.25 s delay, the frame that starts at 0 moves the clock to 0.3, past
// the due time, so that same frame's Update must already see the answer.
TEST(SdkRecord, AnAnswerIsThereForTheFirstFrameThatStartsAtOrAfterItsDueTime) {
    // Steps that do not divide the delay, one longer than it, and a machine that takes long over
    // its frames and its answers: the clock alone says which frame the answer reaches.
    struct Case {
        float step;
        int realMsPerFrame;
    };
    for (Case c : {Case{1.0f / 60, 0}, Case{0.05f, 0}, Case{0.3f, 0}, Case{1.0f / 60, 5}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", " << c.realMsPerFrame << " ms a frame");
        RecordFixture f;
        f.h.step = c.step;
        SdkSettings::Set({{"test", {{"delayMs", 250}}}});
        SdkRecord record("test_delay", "test");
        std::atomic<bool> answered = false;
        auto& watcher = f.h.runtime.CreateEntity("watcher").AddComponent<AnswerWatcher>();
        watcher.answered = &answered;
        f.h.Frames(3);
        const double due = engine::Clock::Current().now() + 0.25;
        record.AnswerOnWorker([&] {
            // Makes the answer slow in real time; a frame that went on without waiting for it
            // would run Update too early.
            std::this_thread::sleep_for(std::chrono::milliseconds(c.realMsPerFrame));
            answered = true;
        });
        double lastStart = engine::Clock::Current().now();
        // Forty frames are enough for the smallest step: 40/60 s is about 0.67 s, against a delay
        // of 0.25 s.
        for (int i = 0; i < 40 && !answered; ++i) {
            lastStart = engine::Clock::Current().now();
            f.h.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(c.realMsPerFrame));
        }
        ASSERT_TRUE(answered);
        // An answer that landed after Update, during the sleep, would end the loop with
        // seenInFrame still -1.
        EXPECT_EQ(watcher.seenInFrame, engine::Time::frameCount()) << "the frame that ran the answer did not wait for it";
        EXPECT_GE(engine::Clock::Current().now(), due);
        EXPECT_LT(lastStart, due) << "an earlier frame started at or after the due time";
    }
}

// The second delay counts from the moment the first answer runs, not from the first request. The
// gap is therefore at least 0.1 s and less than one step more; the 1e-9 allows for rounding.
TEST(SdkRecord, AnAnswerThatAsksForAnotherPutsItOnTheClockAgain) {
    RecordFixture f;
    SdkSettings::Set({{"test", {{"delayMs", 100}}}});
    SdkRecord record("test_chain", "test");
    std::vector<double> ranAt;  // each on a worker, one after the other
    record.AnswerOnWorker([&] {
        ranAt.push_back(engine::Clock::Current().now());
        record.AnswerOnWorker([&] { ranAt.push_back(engine::Clock::Current().now()); });
    });
    f.h.Step(1);
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_GE(ranAt[1] - ranAt[0], 0.1 - 1e-9);
    EXPECT_LT(ranAt[1] - ranAt[0], 0.1 + f.h.step);
}

TEST(SdkRecord, StampsEntriesWithTheClocksDate) {
    RecordFixture f;
    SdkRecord record("test_stamps");
    f.h.Frames(6);
    record.Add({{"call", "x"}});
    // The stamp is cut down to whole milliseconds, not rounded: a fraction of .0167 s becomes
    // .016. The six frames before it move the clock off zero, so the epoch alone would not match.
    const double expected = std::floor((engine::Clock::kHeadlessEpoch + engine::Clock::Current().now()) * 1000) / 1000;
    EXPECT_DOUBLE_EQ(record.Entries().back()["at"].get<double>(), expected);
}
