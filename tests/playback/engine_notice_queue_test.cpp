/*
 * Checks that notices posted to TEngineNoticeQueue from another thread reach the constructor's
 * callback later, on the application's main thread, in posting order, and that a notice still
 * pending when the queue is destroyed is dropped.
 */
#include "playback/engine_notice_queue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Kind = TEngineNoticeQueue::Kind;

TEST(EngineNoticeQueue, NoticesFromTheEngineThreadArriveOnTheOwnerInTheirOrder) {
    std::vector<std::pair<Kind, quint64>> seen;
    bool onOwner = true;
    TEngineNoticeQueue queue([&](Kind kind, quint64 serial) {
        onOwner = onOwner && QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.emplace_back(kind, serial);
    });
    std::thread engine([&] {
        queue.Post(Kind::End, 1);
        queue.Post(Kind::Switch, 2);
        queue.Post(Kind::End, 3);
    });
    engine.join();
    EXPECT_TRUE(seen.empty()); // nothing runs on the posting thread
    QElapsedTimer clock;
    clock.start();
    // Pump the main event loop in 50 ms waits until all three notices arrive or 5 s pass, so a
    // lost notice fails the comparison below instead of hanging the test.
    while (seen.size() < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const std::vector<std::pair<Kind, quint64>> expected{{Kind::End, 1}, {Kind::Switch, 2}, {Kind::End, 3}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(onOwner);
}

TEST(EngineNoticeQueue, ANoticeLeftWhenTheQueueGoesIsNeverDelivered) {
    int delivered = 0;
    {
        TEngineNoticeQueue queue([&](Kind, quint64) { ++delivered; });
        queue.Post(Kind::End, 7);
    }
    // The queue is already gone here, so this pump is where a stale delivery of the posted notice
    // would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}
