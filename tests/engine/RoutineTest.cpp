/*
 * Checks how coroutine routines started on a behaviour run, wait and stop. The Waiter coroutines
 * append to a shared log at each stage, so a test reads progress from the log's size or last
 * entry. The fixture builds a fresh harness and one entity per test; the test then starts a
 * routine, steps frames by hand and compares the log and the handle's Running(). The frame counts
 * therefore decide how much time a wait has seen.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    Routine Timed(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("end");
    }
    Routine Inner() {
        log.push_back("inner begin");
        co_await WaitForSeconds(0.5f);
        log.push_back("inner end");
    }
    Routine Outer() {
        log.push_back("outer begin");
        co_await StartRoutine(Inner());
        log.push_back("outer end");
    }
    // Holds the caller's pointer, not a copy of the value, so the bool must outlive the wait.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("flag seen");
    }
    Routine Immediate() {
        log.push_back("ran");
        co_return;
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    // Takes the handle by pointer because StartRoutine runs the body before it returns one. The
    // first wait gives the caller time to store the handle that StopRoutine then reads.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame();
        StopRoutine(*self);
        log.push_back("after stop");  // runs: a routine ends at its next wait
        co_await NextFrame();
        log.push_back("never");
    }
};

struct RoutineFixture : ::testing::Test {
    engine::testing::Harness h;
    Waiter* w = nullptr;
    void SetUp() override { w = &h.runtime.CreateEntity("w").AddComponent<Waiter>(); }
};

}  // namespace

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWait) {
    w->StartRoutine(w->Timed(1));
    EXPECT_EQ(w->log, std::vector<std::string>{"begin"});
    auto h2 = w->StartRoutine(w->Immediate());
    EXPECT_FALSE(h2.Running());
    EXPECT_EQ(w->log.back(), "ran");
}

TEST_F(RoutineFixture, WaitForSecondsCountsGameTime) {
    h.step = 0.1f;
    w->StartRoutine(w->Timed(1.0f));
    // 9 x 0.1 = 0.9 s is short of the 1 s wait; two more frames make 1.1 s, which leaves room for
    // rounding in the summed steps.
    h.Frames(9);
    EXPECT_EQ(w->log.size(), 1u);
    h.Frames(2);
    EXPECT_EQ(w->log.back(), "end");
}

TEST_F(RoutineFixture, GameTimeWaitsStandStillAtTimeScaleZero) {
    h.step = 0.1f;
    w->StartRoutine(w->Timed(0.5f));
    Time::SetTimeScale(0);
    // At scale 1 these frames would cover 10 s, twenty times the wait.
    h.Frames(100);
    EXPECT_EQ(w->log.size(), 1u);
    Time::SetTimeScale(1);
    h.Frames(6);
    EXPECT_EQ(w->log.back(), "end");
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineWaitsForItsEnd) {
    h.step = 0.1f;
    w->StartRoutine(w->Outer());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    h.Frames(7);
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineFixture, WaitUntilChecksEveryFrameAndAtLeastWaitsOne) {
    bool flag = true;
    w->StartRoutine(w->Until(&flag));
    EXPECT_TRUE(w->log.empty()) << "a wait lasts at least until the next frame";
    h.Frame();
    EXPECT_EQ(w->log.size(), 1u);
    flag = false;
    w->StartRoutine(w->Until(&flag));
    h.Frames(5);
    EXPECT_EQ(w->log.size(), 1u);
    flag = true;
    h.Frame();
    EXPECT_EQ(w->log.size(), 2u);
}

TEST_F(RoutineFixture, StopsWhenTheEntityIsDeactivatedOrDestroyedOrStopped) {
    auto handle = w->StartRoutine(w->Forever());
    h.Frames(2);
    EXPECT_EQ(w->log.size(), 2u);
    w->entity().SetActive(false);
    EXPECT_FALSE(handle.Running());
    w->entity().SetActive(true);
    h.Frames(3);
    EXPECT_EQ(w->log.size(), 2u) << "reactivation does not restart a stopped routine";

    handle = w->StartRoutine(w->Forever());
    h.Frame();
    w->StopRoutine(handle);
    h.Frames(3);
    // Two ticks from the first routine and one from this one; the three frames after the stop add
    // none.
    EXPECT_EQ(w->log.size(), 3u);

    handle = w->StartRoutine(w->Forever());
    engine::Destroy(w->entity());
    // Checked before the next frame: destroying ends the routine at once, and w must not be used
    // from here on.
    EXPECT_FALSE(handle.Running());
    h.Frames(2);
    EXPECT_EQ(h.runtime.FindEntity("w"), nullptr);
}

TEST_F(RoutineFixture, ARoutineMayStopItself) {
    RoutineHandle self;
    self = w->StartRoutine(w->StopsItself(&self));
    h.Frames(3);
    EXPECT_EQ(w->log, std::vector<std::string>{"after stop"});
    EXPECT_FALSE(self.Running());
}

TEST_F(RoutineFixture, AnInactiveEntityStartsNothing) {
    w->entity().SetActive(false);
    auto handle = w->StartRoutine(w->Timed(1));
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(w->log.empty());
    EXPECT_TRUE(h.LogContains("inactive"));
}

TEST_F(RoutineFixture, DisablingTheBehaviourKeepsItsRoutines) {
    auto handle = w->StartRoutine(w->Forever());
    w->SetEnabled(false);
    h.Frames(2);
    EXPECT_TRUE(handle.Running());
    EXPECT_EQ(w->log.size(), 2u);
}
