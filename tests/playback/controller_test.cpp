#include "playback/playback_controller.h"
#include "playback/second_phase.h"
#include "playback/time_format.h"
#include "support/playback_fakes.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <set>

// Counts heap allocations of this process while a test asks for it. Qt's containers allocate through
// malloc, so malloc itself is interposed and handed to glibc's own allocator; free stays glibc's.
// Sanitizer builds bring their own allocator and skip the count.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORNEL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORNEL_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VORNEL_COUNT_ALLOCATIONS
#define VORNEL_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocations{0};
void NoteAllocation() {
    if (countingAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if VORNEL_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* malloc(std::size_t size) {
    NoteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    NoteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    NoteAllocation();
    return __libc_realloc(pointer, size);
}
}
#endif

namespace {

struct ControllerTest : ::testing::Test {
    FakeEngine engine;
    FakeOpener opener;
    FakeView view;
    FakeList list{3};
    PlaybackController controller{engine, opener, view};

    ControllerTest() {
        controller.SetFollowedList(&list);
        list.play = [this](PTrackData item) { controller.Open2Play(item, 0, false); };
    }
    // The worker ends and reports success.
    void CompleteOpen(bool ok = true) {
        OpenResult r;
        r.OpOk = ok;
        controller.OpenCompleted(r);
    }
    QString LastOpened() const { return opener.started.empty() ? QString() : opener.started.back()->Name; }
};

TEST_F(ControllerTest, PlayPressWhileStoppedOpensFirstEntryAndReleaseDoesNotPause) {
    controller.FullPlayPress();
    EXPECT_EQ(LastOpened(), "t0");
    EXPECT_EQ(view.runString, "Загрузка...");
    CompleteOpen();
    EXPECT_EQ(controller.Status(), TplayerStatus::Play);
    EXPECT_TRUE(engine.playing);
    EXPECT_EQ(view.runString, "t0");
    EXPECT_EQ(view.bitRate, "128 kbps");
    EXPECT_TRUE(controller.PlaybackTimerActive());
    EXPECT_TRUE(controller.RunPlay());

    controller.FullPlayPress();
    EXPECT_EQ(controller.Status(), TplayerStatus::Pause);
    EXPECT_TRUE(engine.paused);
    controller.FullPlayPress();
    EXPECT_EQ(controller.Status(), TplayerStatus::Play);
    EXPECT_FALSE(engine.paused);
}

TEST_F(ControllerTest, FailedOpenLeavesPlayerStoppedOnThatEntry) {
    list.played = 1;
    controller.FullPlayPress();
    CompleteOpen(false);
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
    EXPECT_EQ(list.played, 1);
    EXPECT_FALSE(controller.PlaybackTimerActive());
    EXPECT_EQ(view.runString, "Vornel beta");
}

TEST_F(ControllerTest, DoStopResetsDisplay) {
    controller.FullPlayPress();
    CompleteOpen();
    engine.position = 72;
    controller.Tick();
    controller.StopButton();
    EXPECT_EQ(view.label1, "[00:00]");
    EXPECT_EQ(view.label3, "[00:00 / 00:00]");
    EXPECT_EQ(view.bitRate, "n/a kbps");
    EXPECT_FALSE(view.barEnabled);
    EXPECT_EQ(view.barPos, 0);
    EXPECT_FALSE(controller.RunPlay());
}

TEST_F(ControllerTest, BitRateAtOrAboveThousandShowsMbps) {
    engine.bitRate = 1411;
    controller.FullPlayPress();
    CompleteOpen();
    EXPECT_EQ(view.bitRate, "1.4 mbps");
}

TEST_F(ControllerTest, OpenWithStartPositionSeeksAndPauseOpensPaused) {
    engine.length = 200;
    controller.Open2Play(list.Item(0), 50, true);
    CompleteOpen();
    ASSERT_FALSE(engine.seeks.empty());
    EXPECT_EQ(engine.seeks.back(), 100);
    EXPECT_EQ(controller.Status(), TplayerStatus::Pause);
    EXPECT_TRUE(engine.paused);
}

// Refreshes run at least once a second for as long as a track plays: between two changes of the
// shown second one must not touch the heap at all.
TEST_F(ControllerTest, TicksWithinOneSecondAllocateNothing) {
    if (!VORNEL_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizer's allocator is not counted";
    engine.length = 3600; // the hour format as well
    controller.FullPlayPress();
    CompleteOpen();
    engine.position = 1800;
    controller.Tick();
    const int updates = view.labelUpdates;
    allocations = 0;
    countingAllocations = true;
    for (int i = 0; i < 1000; ++i)
        controller.Tick();
    countingAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(view.labelUpdates, updates);

    // The count itself works: a new second makes new label texts.
    engine.position = 1801;
    allocations = 0;
    countingAllocations = true;
    controller.Tick();
    countingAllocations = false;
    EXPECT_GT(allocations.load(), 0);
    EXPECT_EQ(view.label1, "[0:30:01]");
}

TEST_F(ControllerTest, TickShowsTimeLabelsAndSetsThemOnlyWhenChanged) {
    controller.FullPlayPress();
    CompleteOpen();
    engine.position = 72;
    controller.Tick();
    EXPECT_EQ(view.label1, "[01:12]");
    EXPECT_EQ(view.label3, "[03:25/ 01:12]");
    const int updates = view.labelUpdates;
    controller.Tick();
    controller.Tick();
    EXPECT_EQ(view.labelUpdates, updates);
    EXPECT_EQ(view.barPos, 35);
    controller.ToggleTimeLabels();
    controller.Tick();
    EXPECT_EQ(view.label1, "[02:13]");
    EXPECT_TRUE(view.countDown);
}

TEST(TimeFormat, HoursShowFromAnHourOfTrackLength) {
    EXPECT_EQ(MakeTimeLabels(0, 3600, false).Label3, "[1:00:00/ 0:00:00]");
    EXPECT_EQ(MakeTimeLabels(0, 3599, false).Label3, "[59:59/ 00:00]");
    EXPECT_EQ(FormatTrackTime(3661, 7200), "1:01:01");
    EXPECT_EQ(FormatTrackTime(-5, 100), "00:00");
}

// The end of a track under each play order: which entry opens next, or none.
struct EndCase {
    int played;
    bool repeatOne, random, repeatAll, top2down;
    QString expected; // empty: stays stopped
};

class EndOfTrackTest : public ControllerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfTrackTest, ChoosesNextEntry) {
    const EndCase c = GetParam();
    controller.SetRepeatOne(c.repeatOne);
    controller.SetRandom(c.random);
    controller.SetRepeatAll(c.repeatAll);
    controller.SetTop2Down(c.top2down);
    list.randomPick = 1;
    controller.Open2Play(list.Item(c.played), 0, false);
    list.played = c.played;
    CompleteOpen();
    const size_t opens = opener.started.size();
    engine.FireEnd();
    QCoreApplication::processEvents();
    if (c.expected.isEmpty()) {
        EXPECT_EQ(opener.started.size(), opens);
        EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
        EXPECT_EQ(list.played, c.played);
    } else {
        ASSERT_EQ(opener.started.size(), opens + 1);
        EXPECT_EQ(LastOpened(), c.expected);
        EXPECT_EQ(list.selected, list.played);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, EndOfTrackTest,
                         ::testing::Values(EndCase{0, false, false, false, true, "t1"},
                                           EndCase{2, false, false, false, true, ""},
                                           EndCase{2, false, false, true, true, "t0"},
                                           EndCase{1, true, false, false, true, "t1"},
                                           EndCase{0, false, true, false, true, "t1"},
                                           EndCase{1, false, false, false, false, "t0"},
                                           EndCase{0, false, false, false, false, ""},
                                           EndCase{0, false, false, true, false, "t2"}));

TEST_F(ControllerTest, RandomWithoutFavouritesOptionPicksAnyEntry) {
    FakeList two(2);
    controller.SetFollowedList(&two);
    controller.SetRandom(true);
    controller.SetRandIncBest(false);
    std::set<QString> seen;
    for (int i = 0; i < 64 && seen.size() < 2; ++i) {
        controller.Open2Play(two.Item(0), 0, false);
        CompleteOpen();
        engine.FireEnd();
        QCoreApplication::processEvents();
        engine.atEnd = false;
        seen.insert(LastOpened());
        CompleteOpen();
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(two.randomCalls, 0);
}

TEST_F(ControllerTest, DownloadShareHoldsPlaybackUntilItReachesTheChosenPoint) {
    engine.length = 100;
    engine.fileSize = 1000;
    engine.loaded = 200;
    controller.FullPlayPress();
    CompleteOpen();
    controller.Tick();
    EXPECT_EQ(controller.BarProgress(), 20);
    controller.PositionBarPress();
    controller.PositionBarMove(60);
    controller.PositionBarRelease(60);
    controller.Tick();
    EXPECT_TRUE(controller.Wait());
    EXPECT_TRUE(engine.paused);
    engine.loaded = 700;
    controller.Tick();
    EXPECT_FALSE(controller.Wait());
    EXPECT_FALSE(engine.paused);
    EXPECT_EQ(engine.seeks.back(), 60);
}

TEST_F(ControllerTest, NewOpenWaitsForRunningWorker) {
    controller.Open2Play(list.Item(0), 0, false);
    controller.Open2Play(list.Item(1), 0, false);
    EXPECT_EQ(opener.finished, 1);
    EXPECT_EQ(LastOpened(), "t1");
}

TEST_F(ControllerTest, WatchdogCompletesWithWhatTheWorkerHad) {
    controller.Open2Play(list.Item(0), 0, false);
    opener.abandonResult.OpOk = false;
    controller.OpenWatchdogFired();
    EXPECT_FALSE(controller.OpenRunning());
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
    // A late report of the abandoned worker changes nothing.
    CompleteOpen(true);
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
}

TEST_F(ControllerTest, KeyboardTable) {
    // Space while stopped does nothing; Enter while stopped plays.
    EXPECT_FALSE(controller.KeyDown(Qt::Key_Space, Qt::NoModifier, false));
    EXPECT_TRUE(opener.started.empty());
    EXPECT_TRUE(controller.KeyDown(Qt::Key_Return, Qt::NoModifier, false));
    EXPECT_EQ(LastOpened(), "t0");
    CompleteOpen();
    EXPECT_TRUE(controller.KeyDown(Qt::Key_Space, Qt::NoModifier, false));
    EXPECT_EQ(controller.Status(), TplayerStatus::Pause);
    controller.KeyDown(Qt::Key_Space, Qt::NoModifier, false);
    EXPECT_EQ(controller.Status(), TplayerStatus::Play);

    // Right/Left press next/previous with wrap.
    controller.KeyDown(Qt::Key_Left, Qt::NoModifier, false);
    EXPECT_EQ(LastOpened(), "t2");
    CompleteOpen();
    controller.KeyDown(Qt::Key_Right, Qt::NoModifier, false);
    EXPECT_EQ(LastOpened(), "t0");
    CompleteOpen();

    // Ctrl+Right moves the position bar one percent and seeks there.
    engine.length = 200;
    CompleteOpen();
    controller.Open2Play(list.Item(0), 0, false);
    CompleteOpen();
    controller.KeyDown(Qt::Key_Control, Qt::ControlModifier, false);
    controller.KeyDown(Qt::Key_Right, Qt::ControlModifier, false);
    EXPECT_EQ(controller.BarPosition(), 1);
    EXPECT_EQ(engine.seeks.back(), 2);
    controller.KeyUp(Qt::Key_Right);
    EXPECT_FALSE(controller.CtrlPress());

    // Ctrl+Up at 100 stays at 100; Ctrl+Down lowers.
    controller.SetVolume(100);
    controller.KeyDown(Qt::Key_Up, Qt::ControlModifier, false);
    EXPECT_EQ(controller.Volume(), 100);
    controller.KeyDown(Qt::Key_Down, Qt::ControlModifier, false);
    EXPECT_EQ(engine.volume, 99);
    controller.KeyUp(Qt::Key_Down);
    // Without Ctrl, Up is not ours.
    EXPECT_FALSE(controller.KeyDown(Qt::Key_Up, Qt::NoModifier, false));

    // Enter and Delete from the followed list act on its selection.
    list.selected = 2;
    EXPECT_TRUE(controller.KeyDown(Qt::Key_Return, Qt::NoModifier, true));
    EXPECT_EQ(LastOpened(), "t2");
    list.selected = 0;
    EXPECT_TRUE(controller.KeyDown(Qt::Key_Delete, Qt::NoModifier, true));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(controller.KeyDown(Qt::Key_Delete, Qt::NoModifier, false));
}

TEST_F(ControllerTest, PlayReleaseOnEmptyListOpensAddDialog) {
    FakeList empty(0);
    controller.SetFollowedList(&empty);
    controller.FullPlayPress();
    EXPECT_EQ(empty.addDialogs, 1);
    EXPECT_TRUE(opener.started.empty());
}

TEST_F(ControllerTest, VolumeFollowsOutputOption) {
    controller.SetVolume(30);
    EXPECT_FALSE(engine.outputVolume);
    controller.SetOutputVolume(true);
    EXPECT_EQ(engine.volume, 30);
    EXPECT_TRUE(engine.outputVolume);
}

} // namespace

TEST_F(ControllerTest, WorkTheOpenWaitsForPausesTheWatchdogAndRestartsItAfterwards) {
    controller.Open2Play(list.Item(0), 0, false);
    ASSERT_TRUE(controller.OpenWatchdogActive());
    controller.PauseOpenWatchdog();
    EXPECT_FALSE(controller.OpenWatchdogActive());
    controller.ResumeOpenWatchdog();
    EXPECT_TRUE(controller.OpenWatchdogActive());
    CompleteOpen();
    // Nothing is opening any more: a late resume starts no watchdog.
    controller.ResumeOpenWatchdog();
    EXPECT_FALSE(controller.OpenWatchdogActive());
}

namespace {

// Runs the controller's due refresh, as its timer would.
void RunDueRefresh(PlaybackController& controller) {
    if (controller.PlaybackTimerActive())
        controller.Tick();
}

TEST_F(ControllerTest, EndNoticeOfAReplacedOrStoppedTrackDoesNothing) {
    controller.FullPlayPress();
    CompleteOpen();
    // The track ends while the user already pressed next: the notice comes too late.
    engine.FireEnd();
    engine.atEnd = false;
    controller.PressNext(true);
    EXPECT_EQ(LastOpened(), "t1");
    CompleteOpen();
    QCoreApplication::processEvents();
    EXPECT_EQ(opener.started.size(), 2u);
    EXPECT_EQ(controller.Status(), TplayerStatus::Play);

    controller.StopButton();
    engine.FireEnd();
    QCoreApplication::processEvents();
    EXPECT_EQ(opener.started.size(), 2u);
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
}

// Opens ahead by hand: the test says when a prepare is ready and when the engine switched.
struct FakePreparer : TrackPreparer {
    std::vector<PTrackData> prepared;
    int drops = 0;
    int starts = 0;
    bool tookOver = false; // Drop then fails, as after the engine's handover
    std::function<void(bool)> ready;
    std::function<void()> switched;
    void SetNotices(std::function<void(bool)> r, std::function<void()> s) override {
        ready = r, switched = s;
    }
    void Prepare(PTrackData item) override { prepared.push_back(item); }
    bool Drop() override { return ++drops, !tookOver; }
    bool StartPrepared() override { return ++starts, true; }
    void Switched() override {}
};

struct GaplessControllerTest : ControllerTest {
    FakePreparer preparer;
    GaplessControllerTest() { controller.SetPreparer(&preparer); }
    // The preparer goes before the base's controller, which must not reach it then.
    ~GaplessControllerTest() override { controller.SetPreparer(nullptr); }
    // The first entry plays and has reached its last seconds; the next one was chosen and is ready.
    void PlayIntoLastSeconds() {
        controller.FullPlayPress();
        CompleteOpen();
        EXPECT_TRUE(controller.PrepareDueActive());
        EXPECT_GT(controller.RefreshDue(), -1);
        engine.position = engine.length - 3;
        controller.PrepareNext();
    }
    QString LastPrepared() const {
        return preparer.prepared.empty() ? QString() : preparer.prepared.back()->Name;
    }
};

TEST_F(GaplessControllerTest, TheEntryThatFollowsIsOpenedAheadAndShownOnlyWhenHeard) {
    PlayIntoLastSeconds();
    EXPECT_EQ(LastPrepared(), "t1");
    preparer.ready(true);
    EXPECT_EQ(view.runString, "t0"); // ready is not heard
    EXPECT_EQ(list.played, 0);
    engine.position = 0;
    preparer.switched();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.runString, "t1");
    EXPECT_EQ(list.played, 1);
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(opener.started.size(), 1u); // nothing was opened the usual way
    EXPECT_EQ(controller.Status(), TplayerStatus::Play);
    EXPECT_TRUE(controller.PrepareDueActive()); // and the one after it is due in its turn
}

TEST_F(GaplessControllerTest, SeekStopOrderChangeDropsWhatWasPrepared) {
    PlayIntoLastSeconds();
    controller.SeekTo(10);
    EXPECT_EQ(preparer.drops, 1);
    EXPECT_EQ(controller.PreparedEntry(), nullptr);

    engine.position = engine.length - 2;
    controller.PrepareNext();
    EXPECT_EQ(LastPrepared(), "t1");
    // Repeat-one now: the same entry follows, opened ahead at once.
    controller.SetRepeatOne(true);
    EXPECT_EQ(preparer.drops, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(LastPrepared(), "t0");
    // An order change that keeps the choice keeps what was prepared.
    controller.SetRandIncBest(false);
    controller.NextEntryMayHaveChanged();
    EXPECT_EQ(preparer.drops, 3); // the order differs, so it is redone
    QCoreApplication::processEvents();
    const size_t before = preparer.prepared.size();
    controller.NextEntryMayHaveChanged();
    EXPECT_EQ(preparer.prepared.size(), before);

    controller.StopButton();
    EXPECT_EQ(controller.PreparedEntry(), nullptr);
    preparer.switched(); // a switch that the stop overtook
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
}

TEST_F(GaplessControllerTest, NothingIsPreparedAfterTheLastEntryOrForAStream) {
    list.tracks[1].filename = QStringLiteral("http://radio.example/live");
    PlayIntoLastSeconds();
    EXPECT_TRUE(preparer.prepared.empty());
    // The end opens the stream the usual way.
    engine.FireEnd();
    QCoreApplication::processEvents();
    EXPECT_EQ(LastOpened(), "t1");

    list.played = 2;
    controller.Open2Play(list.Item(2), 0, false);
    CompleteOpen();
    engine.position = engine.length - 1;
    controller.PrepareNext();
    EXPECT_TRUE(preparer.prepared.empty());
}

TEST_F(GaplessControllerTest, AnEndTheEngineDoesNotNoticeStartsThePreparedEntry) {
    engine.notifies = false; // a CUE track inside its file
    PlayIntoLastSeconds();
    preparer.ready(true);
    engine.atEnd = true;
    controller.Tick();
    EXPECT_EQ(preparer.starts, 1);
    EXPECT_EQ(view.runString, "t1");
    EXPECT_EQ(opener.started.size(), 1u);
}

// As before the notice: a held bar holds the end back, and the release decides.
TEST_F(ControllerTest, EndUnderAHeldBarWaitsForTheRelease) {
    engine.length = 100;
    controller.FullPlayPress();
    CompleteOpen();
    controller.PositionBarPress();
    engine.FireEnd();
    QCoreApplication::processEvents();
    EXPECT_EQ(opener.started.size(), 1u);
    engine.atEnd = false; // the release seeks back into the track
    controller.PositionBarRelease(50);
    EXPECT_EQ(opener.started.size(), 1u);
    EXPECT_EQ(controller.Status(), TplayerStatus::Play);

    controller.PositionBarPress();
    engine.FireEnd();
    QCoreApplication::processEvents();
    controller.PositionBarRelease(100); // still at the end
    EXPECT_EQ(LastOpened(), "t1");
}

TEST_F(ControllerTest, WithoutEndNoticeTheRefreshWatchesTheEndEvenWhileHidden) {
    engine.notifies = false;
    engine.length = 100;
    controller.FullPlayPress();
    CompleteOpen();
    controller.SetDisplayShown(false);
    RunDueRefresh(controller);
    EXPECT_TRUE(controller.PlaybackTimerActive());
    EXPECT_GT(controller.RefreshDue(), PlaybackController::kEndPollMs);
    engine.position = 99; // the last second: the channel may end at any moment of it
    controller.Tick();
    EXPECT_LE(controller.RefreshDue(), PlaybackController::kEndPollMs);
    engine.atEnd = true;
    controller.Tick();
    EXPECT_EQ(LastOpened(), "t1");
    EXPECT_FALSE(controller.PlaybackTimerActive()); // the next track is still opening
}

TEST_F(ControllerTest, NoTimerRunsWhileStoppedOrPausedWithNothingToWaitFor) {
    EXPECT_FALSE(controller.PlaybackTimerActive());
    controller.FullPlayPress();
    EXPECT_FALSE(controller.PlaybackTimerActive()); // opening
    CompleteOpen();
    ASSERT_TRUE(controller.PlaybackTimerActive());
    controller.Tick();
    EXPECT_GE(controller.RefreshDue(), 0);
    EXPECT_LE(controller.RefreshDue(), 1000); // the labels move once a second

    controller.FullPlayPress(); // pause
    RunDueRefresh(controller);
    EXPECT_FALSE(controller.PlaybackTimerActive());
    controller.FullPlayPress(); // resume
    EXPECT_TRUE(controller.PlaybackTimerActive());
    controller.StopButton();
    EXPECT_FALSE(controller.PlaybackTimerActive());

    // A stream still downloading is polled for its progress, paused or hidden alike; once it is
    // all there the poll ends.
    engine.loaded = 200;
    controller.FullPlayPress();
    CompleteOpen();
    controller.SetDisplayShown(false);
    RunDueRefresh(controller);
    ASSERT_TRUE(controller.PlaybackTimerActive());
    EXPECT_LE(controller.RefreshDue(), PlaybackController::kDownloadPollMs);
    engine.loaded = engine.fileSize;
    controller.Tick();
    EXPECT_FALSE(controller.PlaybackTimerActive());
}

TEST_F(ControllerTest, HiddenDisplayIsNotRefreshedAndShowingItRefreshesAtOnce) {
    controller.FullPlayPress();
    CompleteOpen();
    engine.position = 10;
    controller.Tick();
    ASSERT_EQ(view.label1, "[00:10]");
    controller.SetDisplayShown(false);
    EXPECT_FALSE(controller.PlaybackTimerActive());
    const int updates = view.labelUpdates;
    engine.position = 41;
    controller.Tick(); // even a stray refresh leaves the hidden labels alone
    EXPECT_EQ(view.labelUpdates, updates);
    EXPECT_FALSE(controller.PlaybackTimerActive());
    EXPECT_EQ(controller.TrPos(), 20); // what the exit saves is read fresh

    controller.SetDisplayShown(true);
    ASSERT_TRUE(controller.PlaybackTimerActive());
    EXPECT_EQ(controller.RefreshDue(), 0);
    controller.Tick();
    EXPECT_EQ(view.label1, "[00:41]");
    EXPECT_EQ(view.barPos, 20);
    EXPECT_TRUE(controller.PlaybackTimerActive());
}

// A clock that reads whole seconds, running offset ms ahead of the wall clock; with a step, its
// milliseconds move only in steps of that size (an output that takes its sound in blocks).
qint64 clockStepMs = 1;
int SecondAt(qint64 wallMs, qint64 offset) {
    const qint64 ms = wallMs + offset;
    return static_cast<int>((ms - ms % clockStepMs) / 1000);
}

// What following such a clock from wall ms from to until looked like, counted after settleMs.
struct PhaseRun {
    int wakes = 0;
    int checks = 0;  // wakes that found the second unchanged
    int skipped = 0; // seconds never shown
    qint64 maxLag = 0;
};

PhaseRun Follow(SecondPhase& phase, qint64 offset, qint64& wall, qint64 until, qint64 settleMs) {
    PhaseRun run;
    const qint64 settled = wall + settleMs;
    int shown = SecondAt(wall, offset) - 1;
    while (wall < until) {
        const int second = SecondAt(wall, offset);
        phase.Observe(wall, second);
        if (wall > settled) {
            ++run.wakes;
            if (second == shown) {
                ++run.checks;
            } else {
                run.maxLag = std::max(run.maxLag, wall - (qint64(second) * 1000 - offset));
                run.skipped += second - shown - 1;
            }
        }
        shown = second;
        const qint64 next = phase.NextWake(wall, second);
        EXPECT_GT(next, wall);
        wall = next;
    }
    return run;
}

TEST(SecondPhase, WakesOncePerSecondJustAfterTheTurnAndRelearnsAfterAJump) {
    for (const qint64 offset : {0, 1, 437, 999, 123456}) {
        SCOPED_TRACE(offset);
        SecondPhase phase;
        qint64 wall = 10017;
        const PhaseRun run = Follow(phase, offset, wall, 70017, 2000);
        EXPECT_LE(run.maxLag, SecondPhase::kToleranceMs + 1);
        EXPECT_EQ(run.skipped, 0);
        EXPECT_LE(run.checks, 6); // drift checks, a few a minute
        EXPECT_LE(run.wakes, 58 + 6);
    }

    // A seek 30 s ahead: the first reading contradicts what was learnt, and the phase is learnt again.
    SecondPhase phase;
    qint64 wall = 0;
    Follow(phase, 300, wall, 20000, 0);
    EXPECT_LT(phase.Spread(), 100);
    phase.Observe(wall, SecondAt(wall, 30700));
    EXPECT_EQ(phase.Spread(), 1000);
    const PhaseRun run = Follow(phase, 30700, wall, wall + 20000, 2000);
    EXPECT_LE(run.maxLag, SecondPhase::kToleranceMs + 1);
    EXPECT_EQ(run.skipped, 0);
}

TEST(SecondPhase, AClockMovingInBlocksCostsAFewChecksAndNoVisibleLag) {
    for (const qint64 step : {23, 46}) {
        SCOPED_TRACE(step);
        clockStepMs = step;
        SecondPhase phase;
        qint64 wall = 5003;
        const PhaseRun run = Follow(phase, 611, wall, 5003 + 120000, 3000);
        clockStepMs = 1;
        EXPECT_LE(run.maxLag, SecondPhase::kToleranceMs + step);
        EXPECT_EQ(run.skipped, 0);
        EXPECT_LE(run.wakes, 117 + 117 / 4); // at most one check every four seconds
    }
}

} // namespace
