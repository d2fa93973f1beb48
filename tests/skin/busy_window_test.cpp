/*
 * Checks TList_Update, a busy window that disables its registered windows while work runs,
 * together with the TBusyScope and TBusyPause guards that drive it. Scopes nest, and windows are
 * re-enabled only when the outermost scope ends; a window that was already disabled stays
 * disabled. The window shows only once pumped work outlasts ShowDelayMs, then animates through ten
 * frames cut to a key-colour mask. A pause held during the work holds the show back until the
 * pause ends.
 */
#include "skin/busy_animation.h"
#include "skin/list_update.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

TEST(BusyWindow, DisablesRegisteredWindowsUntilTheOutermostCloseAndAnimates) {
    QWidget main;
    QWidget playlist;
    QWidget alreadyOff;
    alreadyOff.setEnabled(false);
    TList_Update busy;
    busy.RegisterWindow(&main);
    busy.RegisterWindow(&playlist);
    busy.RegisterWindow(&alreadyOff);
    // FirstShow stays true until the window has been shown once.
    EXPECT_TRUE(busy.FirstShow());
    {
        TBusyScope outer(&busy);
        EXPECT_FALSE(main.isEnabled());
        EXPECT_FALSE(playlist.isEnabled());
        { TBusyScope inner(&busy); }
        EXPECT_FALSE(main.isEnabled()) << "an inner close leaves the windows disabled";
        // The wait runs the event loop past the delay, so the show timer can fire.
        QTest::qWait(TList_Update::ShowDelayMs + 50);
        ASSERT_TRUE(busy.isVisible());
        EXPECT_EQ(busy.size(), QSize(BusyFrameWidth, BusyFrameHeight));
        EXPECT_FALSE(busy.mask().isEmpty());
        // BusyFrame(1) has the key colour at (0, 0), as the last test checks, so that corner is
        // cut from the mask.
        EXPECT_FALSE(busy.mask().contains(QPoint(0, 0))) << "the key colour is cut away";
        const int shownFrame = busy.Frame();
        QTest::qWait(250);
        EXPECT_NE(busy.Frame(), shownFrame);
    }
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(playlist.isEnabled());
    // Only windows that the scope itself disabled are re-enabled; alreadyOff keeps its own state.
    EXPECT_FALSE(alreadyOff.isEnabled());
    EXPECT_FALSE(busy.isVisible());
    EXPECT_FALSE(busy.FirstShow());
}

namespace {

// Work that pumps the event loop as the list code does, for ms; when the busy window first showed
// (ms since the work began: since, when given, else the call), or -1.
qint64 PumpedWork(TList_Update& busy, int ms, const QElapsedTimer* since = nullptr) {
    // Timers fire only because processEvents runs inside the loop; without it the busy window
    // could never show.
    QElapsedTimer own;
    own.start();
    // Passing the scope's own clock makes shownAt count from when the scope opened, not from this
    // call.
    const QElapsedTimer& clock = since ? *since : own;
    qint64 shownAt = -1;
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents();
        if (shownAt < 0 && busy.isVisible())
            shownAt = clock.elapsed();
    }
    return shownAt;
}

} // namespace

TEST(BusyWindow, ShowsOnlyForWorkThatOutlastsTheDelay) {
    TList_Update busy;
    struct Case {
        int workMs;
        bool shown;
    };
    // Work of 0 ms and 150 ms ends before the delay; the third case runs 250 ms past it.
    for (const Case c : {Case{0, false}, Case{150, false}, Case{TList_Update::ShowDelayMs + 250, true}}) {
        qint64 shownAt = -1;
        {
            QElapsedTimer began;
            began.start();
            TBusyScope scope(&busy);
            shownAt = PumpedWork(busy, c.workMs, &began);
        }
        EXPECT_EQ(shownAt >= 0, c.shown) << c.workMs;
        if (c.shown) {
            EXPECT_GE(shownAt, TList_Update::ShowDelayMs) << c.workMs;
        }
        EXPECT_FALSE(busy.isVisible()) << "closed with the work, " << c.workMs;
        // A show still pending when the scope closed must not fire later.
        EXPECT_EQ(PumpedWork(busy, TList_Update::ShowDelayMs + 50), -1) << "no late show, " << c.workMs;
    }
}

TEST(BusyWindow, AQuestionInTheWorkHoldsTheWindowBackAndLongWorkShowsAtOnceAfterIt) {
    TList_Update busy;
    // The process's first shown window pays for loading fonts; that is not what is timed here.
    {
        TBusyScope warmUp(&busy);
        // Warming up makes the later 100 ms bound measure the busy window, not the first font
        // load.
        ASSERT_GE(PumpedWork(busy, TList_Update::ShowDelayMs + 50), 0);
    }
    TBusyScope scope(&busy);
    {
        TBusyPause question(&busy);
        // While the pause is held, the window stays hidden even past the delay.
        EXPECT_EQ(PumpedWork(busy, TList_Update::ShowDelayMs + 50), -1);
    }
    const qint64 shownAt = PumpedWork(busy, 100);
    EXPECT_GE(shownAt, 0);
    // The delay had already passed during the pause, so the window shows within 100 ms of the
    // pause ending.
    EXPECT_LT(shownAt, 100);
}

TEST(BusyWindow, TenDistinctFramesThatWrapRound) {
    for (int frame = 1; frame < BusyFrameCount; ++frame)
        EXPECT_NE(BusyFrame(frame), BusyFrame(frame + 1)) << frame;
    EXPECT_EQ(BusyFrame(11), BusyFrame(1));
    EXPECT_EQ(BusyFrame(1).pixel(0, 0), BusyKeyColour().rgb());
}
