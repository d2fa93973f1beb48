#include "core/thread_wakeup.h"
#include "support/loop_stall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

void Spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    volatile unsigned sink = 0;
    while (clock.elapsed() < ms)
        sink = sink + 1;
}

} // namespace

TEST(ThreadWakeup, WakesFromOtherThreadsRunOnTheOwnerAndFoldIntoFewCalls) {
    std::mutex mutex;
    std::vector<int> left; // what the workers leave, under the lock
    std::vector<int> taken;
    int calls = 0;
    bool onOwner = true;
    TThreadWakeup wakeup([&] {
        ++calls;
        onOwner = onOwner && QThread::currentThread() == QCoreApplication::instance()->thread();
        std::lock_guard lock(mutex);
        taken.insert(taken.end(), left.begin(), left.end());
        left.clear();
    });
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&, worker] {
            for (int i = 0; i < 50; ++i) {
                {
                    std::lock_guard lock(mutex);
                    left.push_back(worker * 100 + i);
                }
                wakeup.Wake();
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(calls, 0); // nothing runs outside the owner's event loop
    QElapsedTimer clock;
    clock.start();
    while (taken.size() < 200 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(taken.size(), 200u);
    EXPECT_TRUE(onOwner);
    EXPECT_GE(calls, 1);
    EXPECT_LT(calls, 200);
    // Nothing more is pending once the loop has drained the wakes.
    const int settled = calls;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(calls, settled);
}

TEST(ThreadWakeup, AWakeupGoneBeforeTheLoopRunsNeverCallsBack) {
    bool called = false;
    {
        TThreadWakeup wakeup([&] { called = true; });
        std::thread([&] { wakeup.Wake(); }).join();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(called);
}

// The meter tells a thread that waits from one that is merely busy: a turn that sleeps counts as
// blocked, a turn that computes as long does not.
TEST(LoopStallMeter, BlockedTimeCountsWaitsButNotWork) {
    {
        LoopStallMeter stall;
        QCoreApplication::processEvents();
        QThread::msleep(150);
        EXPECT_GE(stall.LongestMs(), 150);
        EXPECT_GE(stall.LongestBlockedMs(), 100);
    }
    {
        LoopStallMeter stall;
        QCoreApplication::processEvents();
        Spin(150);
        EXPECT_GE(stall.LongestMs(), 150);
        EXPECT_LT(stall.LongestBlockedMs(), 50);
    }
}
