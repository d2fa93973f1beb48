// The end-of-track notice through the engine unit, and the output's idle state, played in real time
// on SDL's dummy output.
#include "engine/engine_test_support.h"
#include "playback/unit_fixture.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace enginetest;

namespace {

class EndNotice : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(unit_->EngineInit(1, 44100));
        unit_->SetEndNotice([this] {
            atEndWhenNoticed_ = unit_->EngineAtEnd();
            noticeThread_ = std::this_thread::get_id();
            ++notices_;
        });
    }
    // The unit goes before the counters its notice writes to.
    void TearDown() override { unit_.reset(); }
    bool WaitForNotices(int count) {
        return WaitUntil([&] { return notices_ >= count; });
    }

    std::atomic<int> notices_{0};
    std::atomic<bool> atEndWhenNoticed_{false};
    std::thread::id noticeThread_;
};

TEST_F(EndNotice, TrackPlayedToItsEndNotifiesOnceAndAgainAfterASeekBack) {
    const QString file = Tone(QStringLiteral("short.wav"), 0.3);
    ASSERT_TRUE(unit_->EngineOpen(file));
    unit_->EnginePlay();
    ASSERT_TRUE(WaitForNotices(1));
    EXPECT_TRUE(atEndWhenNoticed_) << "the notice comes when the end is heard, not when it is decoded";
    EXPECT_NE(noticeThread_, std::this_thread::get_id());
    QThread::msleep(300);
    EXPECT_EQ(notices_, 1);

    unit_->EngineSeek(0); // a playing channel moved back plays to its end once more
    ASSERT_TRUE(WaitForNotices(2));
    QThread::msleep(300);
    EXPECT_EQ(notices_, 2);
}

TEST_F(EndNotice, StoppedPausedFreedOrReplacedChannelNeverNotifies) {
    const QString file = Tone(QStringLiteral("second.flac"), 1.0);
    const QString longer = Tone(QStringLiteral("longer.flac"), 5.0);
    const struct {
        const char* what;
        std::function<void(TEngineUnit&)> act;
    } cases[] = {
        {"stop", [](TEngineUnit& unit) { unit.EngineStop(TStopMode::KeepChannel); }},
        {"stop and free", [](TEngineUnit& unit) { unit.EngineStop(TStopMode::FreeChannel); }},
        {"pause", [](TEngineUnit& unit) { unit.EnginePause(true); }},
        {"open another",
         [&](TEngineUnit& unit) {
             ASSERT_TRUE(unit.EngineOpen(longer));
             unit.EnginePlay();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices_ = 0;
        ASSERT_TRUE(unit_->EngineOpen(file));
        unit_->EnginePlay();
        QThread::msleep(300);
        c.act(*unit_);
        QThread::msleep(1500);
        EXPECT_EQ(notices_, 0);
    }
}

// Stops land at every moment around the end of a short track: once EngineStop returned, no notice
// may follow, whether the engine had seen the end or not. A loaded machine starts the sound late, so
// the stops go on, later and later, until one came after the end.
TEST_F(EndNotice, NoNoticeAfterAStopThatRacesTheEnd) {
    const QString file = Tone(QStringLiteral("race.wav"), 0.2);
    int noticed = 0;
    for (int delay = 150; delay <= 330 || (noticed == 0 && delay <= 5000); delay += delay <= 330 ? 15 : 150) {
        SCOPED_TRACE(delay);
        notices_ = 0;
        ASSERT_TRUE(unit_->EngineOpen(file));
        unit_->EnginePlay();
        QThread::msleep(static_cast<unsigned long>(delay));
        unit_->EngineStop(delay % 2 == 0 ? TStopMode::FreeChannel : TStopMode::KeepChannel);
        const int atStop = notices_;
        noticed += atStop;
        QThread::msleep(80);
        EXPECT_EQ(notices_, atStop);
        EXPECT_LE(atStop, 1);
    }
    EXPECT_GT(noticed, 0) << "the later stops should have come after the end";
}

// The unit goes while its channel is about to end: no notice may reach it afterwards.
TEST_F(EndNotice, UnitDestroyedAroundTheEndIsNeverCalledBack) {
    const QString file = Tone(QStringLiteral("gone.wav"), 0.2);
    unit_.reset(); // one open output at a time on the dummy driver
    for (int delay = 150; delay <= 300; delay += 30) {
        auto counter = std::make_shared<std::atomic<int>>(0);
        auto unit = std::make_unique<TEngineUnit>(Modules());
        ASSERT_TRUE(unit->EngineInit(1, 44100));
        unit->SetEndNotice([counter] { ++*counter; });
        ASSERT_TRUE(unit->EngineOpen(file));
        unit->EnginePlay();
        QThread::msleep(static_cast<unsigned long>(delay));
        unit.reset();
        const int atReset = *counter;
        QThread::msleep(60);
        EXPECT_EQ(*counter, atReset);
    }
}

using IdleOutput = EndNotice;

// Threads of this process whose name starts with prefix.
int ThreadsNamed(const QByteArray& prefix) {
    int count = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith(prefix))
            ++count;
    }
    return count;
}

// A stopped player must not wake at all: the device's thread goes a moment after the last sound,
// and the next play brings it back.
TEST_F(IdleOutput, DeviceThreadRunsOnlyWhileSomethingPlays) {
    const QString file = Tone(QStringLiteral("idle.flac"), 3.0);
    EXPECT_EQ(ThreadsNamed("SDLAudio"), 0) << "an output nothing played on yet";
    ASSERT_TRUE(unit_->EngineOpen(file));
    unit_->EnginePlay();
    EXPECT_TRUE(WaitUntil([] { return ThreadsNamed("SDLAudio") == 1; }));
    unit_->EngineStop(TStopMode::KeepChannel);
    EXPECT_TRUE(WaitUntil([] { return ThreadsNamed("SDLAudio") == 0; }))
        << "the device thread outlived the sound";

    unit_->EnginePlay();
    EXPECT_TRUE(WaitUntil([&] { return unit_->Core()->channel_position(unit_->CurrentChannel()) > 0; }));
    EXPECT_EQ(ThreadsNamed("SDLAudio"), 1);
    EXPECT_EQ(unit_->Core()->channel_underruns(unit_->CurrentChannel()), 0);
}

} // namespace
