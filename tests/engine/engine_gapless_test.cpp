// Channels opened ahead through the engine unit, played in real time on SDL's dummy output: the
// handover inside the audio callback, the switch notice in place of the end notice, and dropping.
#include "engine/engine_test_support.h"
#include "playback/unit_fixture.h"
#include "support/wait_until.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class GaplessUnit : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(unit_->EngineInit(1, 44100));
        unit_->SetEndNotice([this] { ++ends_; });
        unit_->SetSwitchNotice([this] {
            lengthAtSwitch_ = unit_->EngineLength();
            ++switches_;
        });
    }
    // The unit goes before the counters its notices write to.
    void TearDown() override { unit_.reset(); }

    std::atomic<int> ends_{0};
    std::atomic<int> switches_{0};
    std::atomic<int> lengthAtSwitch_{-1};
};

TEST_F(GaplessUnit, PreparedChannelTakesOverAtTheEndAndTheLastOneEnds) {
    const QString first = Tone(QStringLiteral("first.wav"), 0.4);
    const QString second = Tone(QStringLiteral("second.wav"), 2.0, 660);
    ASSERT_TRUE(unit_->EngineOpen(first));
    ASSERT_TRUE(unit_->EnginePrepare(second));
    EXPECT_TRUE(unit_->HasPrepared());
    unit_->EngineSetVolume(80, false); // reaches the prepared channel too
    unit_->EnginePlay();
    ASSERT_TRUE(WaitUntil([&] { return switches_ == 1; }));
    EXPECT_EQ(ends_, 0);           // the first track's end is the switch
    EXPECT_EQ(lengthAtSwitch_, 2); // the unit's figures are the second track's already
    EXPECT_FALSE(unit_->HasPrepared());
    unit_->ReleaseRetired();
    EXPECT_EQ(unit_->Core()->channel_underruns(unit_->CurrentChannel()), 0);
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 1; }));
    EXPECT_EQ(switches_, 1);
}

TEST_F(GaplessUnit, DroppedOrReplacedPreparationsNeverPlay) {
    const QString first = Tone(QStringLiteral("first.wav"), 0.5);
    const QString second = Tone(QStringLiteral("second.wav"), 0.5, 660);
    EXPECT_FALSE(unit_->EnginePrepare(second)); // nothing to follow
    ASSERT_TRUE(unit_->EngineOpen(first));
    ASSERT_TRUE(unit_->EnginePrepare(second));
    ASSERT_TRUE(unit_->EnginePrepare(first)); // replaces it
    EXPECT_TRUE(unit_->EngineDropPrepared());
    EXPECT_FALSE(unit_->HasPrepared());
    EXPECT_FALSE(unit_->EnginePrepare(QStringLiteral("/no/such/file.wav")));
    std::atomic<bool> abort{true};
    EXPECT_FALSE(unit_->EnginePrepare(second, &abort));
    unit_->EnginePlay();
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 1; }));
    QThread::msleep(200);
    EXPECT_EQ(switches_, 0);

    // Prepared, then a new open: the prepared channel goes with the old one.
    ASSERT_TRUE(unit_->EngineOpen(first));
    ASSERT_TRUE(unit_->EnginePrepare(second));
    ASSERT_TRUE(unit_->EngineOpen(second));
    EXPECT_FALSE(unit_->HasPrepared());
    unit_->EnginePlay();
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 2; }));
    EXPECT_EQ(switches_, 0);
}

// A start without the engine's own end (a CUE track inside its file) stops the current channel.
TEST_F(GaplessUnit, StartingThePreparedChannelStopsTheCurrentOne) {
    const QString first = Tone(QStringLiteral("first.wav"), 3.0);
    const QString second = Tone(QStringLiteral("second.wav"), 1.0, 660);
    ASSERT_TRUE(unit_->EngineOpen(first));
    ASSERT_TRUE(unit_->EnginePrepare(second));
    unit_->EnginePlay();
    QThread::msleep(100);
    ASSERT_TRUE(unit_->EngineStartPrepared());
    EXPECT_EQ(unit_->EngineLength(), 1);
    ASSERT_TRUE(WaitUntil([&] { return ends_ == 1; }));
    EXPECT_EQ(switches_, 0); // asked for, so not announced
    EXPECT_FALSE(unit_->EngineStartPrepared());
}

} // namespace
