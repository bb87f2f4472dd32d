#include "sdk/SdkMainThread.h"
#include "sdk/SdkRecord.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkWorker.h"
#include "engine/testing/Harness.h"
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

using sdk::SdkRecord;
using sdk::SdkSettings;

namespace {

struct RecordFixture {
    engine::testing::Harness h;
    RecordFixture() {
        SdkSettings::Reset();
        sdk::SdkMainThread::Clear();
    }
    ~RecordFixture() {
        sdk::SdkWorker::WaitIdle();
        sdk::SdkMainThread::Clear();
        SdkSettings::Reset();
    }
};

}  // namespace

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
    std::atomic<bool> onMainThread = true;
    const auto main = std::this_thread::get_id();
    record.AnswerOnWorker([&] {
        onMainThread = std::this_thread::get_id() == main;
        answered = true;
    });
    sdk::SdkWorker::WaitIdle();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(onMainThread);
}
