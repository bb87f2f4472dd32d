/*
 * Tests the queue that carries work from other threads to the main thread. Any thread may post a
 * task; a behaviour created through Instance and Initial drains the queue as frames run. The tests
 * cover concurrent posting, order, a task that throws, and the behaviour's place in the persistent
 * scene.
 */
#include "engine/testing/Harness.h"
#include "services/utils/DoOnMainThread.h"
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using Kestrova::Utils::DoOnMainThread;

TEST(DoOnMainThread, RunsTasksFromManyThreadsOnTheMainThreadOnce) {
    engine::testing::Harness h;
    DoOnMainThread::Instance().Initial();
    const auto main = std::this_thread::get_id();
    constexpr int threads = 8, perThread = 500;
    // Atomic because the loop below compares `ran` while workers are still posting, and `offMain`
    // would be raised from another thread if a task ran there.
    std::atomic<int> ran{0}, offMain{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i)
                DoOnMainThread::QueueOnMainThread([&] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    ++ran;
                });
        });
    while (ran < threads * perThread / 2) h.Frame();  // drains while workers still post
    // Joining first guarantees that all 8 * 500 = 4000 tasks are queued, so the last frame can
    // empty the queue.
    for (auto& w : workers) w.join();
    h.Frame();
    EXPECT_EQ(ran, threads * perThread);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(DoOnMainThread::tasks().Count(), 0u);
}

TEST(DoOnMainThread, TasksPostedBeforeTheBehaviourAndByTasksRunInOrder) {
    engine::testing::Harness h;
    std::vector<int> order;
    // Task 3 is posted while task 1 runs, when task 2 is already waiting, so it goes behind it. It
    // still runs in the same frame, as the single frame after Initial shows.
    DoOnMainThread::QueueOnMainThread([&] {
        order.push_back(1);
        DoOnMainThread::QueueOnMainThread([&] { order.push_back(3); });
    });
    DoOnMainThread::QueueOnMainThread([&] { order.push_back(2); });
    h.Frame();
    EXPECT_TRUE(order.empty());  // nothing drains until the behaviour exists
    DoOnMainThread::Instance().Initial();
    h.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DoOnMainThread, AFailingTaskDefersTheRestToTheNextFrame) {
    engine::testing::Harness h;
    DoOnMainThread::Instance().Initial();
    h.Frame();
    int after = 0;
    // The exception is logged and ends this frame's drain. The failed task is not tried again, so
    // the next frame goes on with the one behind it.
    DoOnMainThread::QueueOnMainThread([] { throw std::runtime_error("task broke"); });
    DoOnMainThread::QueueOnMainThread([&] { ++after; });
    h.Frame();
    EXPECT_TRUE(h.LogContains("task broke"));
    EXPECT_EQ(after, 0);
    h.Frame();
    EXPECT_EQ(after, 1);
}

TEST(DoOnMainThread, SurvivesSceneLoads) {
    engine::testing::Harness h;
    DoOnMainThread::Instance().Initial();
    h.Frame();
    // Being in the persistent scene is what keeps the behaviour, and so the draining, alive across
    // scene loads.
    EXPECT_EQ(DoOnMainThread::Instance().entity().scene(), &h.runtime.persistentScene());
}
