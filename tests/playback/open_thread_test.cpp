/*
 * Tests drive TOpenThread workers directly against the fixture's engine unit. Each test fills
 * TOpenHooks and TOpenOptions, sets a borrowed record in Item before start(), then waits for or
 * deletes the worker while that stack record is still in scope. Checks then read the record, the
 * unit's channel and what the hooks saw. A good open fills time, rate, bit rate and name and
 * clears InfoUpdt. A failed or abandoned open leaves the record as it was.
 */
#include "fakes/stream_server.h"
#include "playback/open_thread.h"
#include "playback/unit_fixture.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace {

using OpenThread = UnitTest;

// InfoUpdt starts true and Name as "As listed", so a test can tell whether the worker wrote the
// record: a good open clears the flag and renames, a failed one leaves both.
TTrackData Entry(const QString& file) {
    TTrackData item;
    item.Name = QStringLiteral("As listed");
    item.filename = file;
    item.InfoUpdt = true;
    return item;
}

// The test's own record, handed to the worker without ownership: it outlives the worker.
PTrackData Borrowed(TTrackData& item) {
    return PTrackData(PTrackData(), &item);
}

TEST_F(OpenThread, PlainEntryOpensFillsItsFiguresAndCompletes) {
    TTrackData item = Entry(Tone(QStringLiteral("Band - Song.wav"), 3));
    std::atomic<int> completions{0};
    TOpenHooks hooks;
    hooks.completion = [&](TOpenThread* worker) {
        EXPECT_TRUE(worker->OpOk);
        EXPECT_TRUE(worker->EndOpen);
        ++completions;
    };
    TOpenThread worker(*unit_, nullptr, TOpenOptions{}, hooks);
    worker.Item = Borrowed(item);
    worker.start();
    // wait(30000) returns false on timeout, so a hung open fails the test instead of blocking it.
    ASSERT_TRUE(worker.wait(30000));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(unit_->HasChannel());
    EXPECT_EQ(item.time, 3);
    EXPECT_EQ(item.Freq, 44100);
    // 1411 fits 16-bit stereo PCM at 44100 Hz: 44100 × 16 × 2 / 1000 = 1411.2 kbit/s.
    EXPECT_EQ(item.BitRate, 1411);
    EXPECT_FALSE(item.InfoUpdt);
    EXPECT_EQ(item.Name, QStringLiteral("Band - Song")); // no tag library rule: the base name
}

TEST_F(OpenThread, FailedOpenCompletesWithoutTouchingTheEntry) {
    // A channel is opened first so the test can show the failed open still leaves none behind.
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("previous.wav"), 1)));
    TTrackData item = Entry(Path(QStringLiteral("gone.mp3")));
    bool completed = false;
    TOpenHooks hooks;
    hooks.completion = [&](TOpenThread* worker) {
        completed = true;
        EXPECT_FALSE(worker->OpOk);
    };
    TOpenThread worker(*unit_, nullptr, TOpenOptions{}, hooks);
    worker.Item = Borrowed(item);
    worker.start();
    worker.wait();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(unit_->HasChannel());
    EXPECT_TRUE(item.InfoUpdt);
    EXPECT_EQ(item.Name, QStringLiteral("As listed"));
}

TEST_F(OpenThread, LastTrackOfASheetGetsTheRestOfTheFileAsItsLength) {
    TTrackData item = Entry(Tone(QStringLiteral("album.flac"), 10));
    item.CUEFlag = true;
    item.OneFile = true;
    item.Index01 = QStringLiteral("00:03:40"); // 3.533 s rounds to 4
    TOpenThread worker(*unit_, nullptr, TOpenOptions{}, TOpenHooks{});
    worker.Item = Borrowed(item);
    worker.start();
    worker.wait();
    EXPECT_TRUE(worker.OpOk);
    // Index01 rounds to 4 s, so the last track spans 10 − 4 = 6 s of the 10 s file, and position 0
    // counts from the cue start, not the file start.
    EXPECT_EQ(item.time, 6);
    EXPECT_TRUE(unit_->CueMode());
    EXPECT_EQ(unit_->EngineLength(), 6);
    EXPECT_EQ(unit_->EnginePosition(), 0);
}

TEST_F(OpenThread, VkEntryRenewsItsLinkOnceAndShowsLyricsInTheRunningString) {
    TTrackData item = Entry(Path(QStringLiteral("expired.mp3")));
    item.VKFlag = true;
    item.Name = QStringLiteral("Song");
    item.lyrics_id = QStringLiteral("77");
    const QString fresh = Tone(QStringLiteral("fresh.mp3"), 2);
    int renewals = 0;
    QString askedLyrics;
    TOpenHooks hooks;
    // The entry's own file does not exist, so only the renewed link lets the open succeed;
    // renewals staying 1 shows the worker asks once.
    hooks.renewVkLinks = [&](const std::function<bool()>& cancelled) {
        EXPECT_FALSE(cancelled());
        ++renewals;
        item.filename = fresh;
    };
    hooks.isLoggedIn = [] { return true; };
    hooks.getLyrics = [&](const QString& id) {
        askedLyrics = id;
        return QStringList{QStringLiteral("a"), QStringLiteral("b")};
    };
    TOpenOptions options;
    options.VKLogin = true;
    options.OutText = true;
    TOpenThread worker(*unit_, nullptr, options, hooks);
    worker.Item = Borrowed(item);
    worker.start();
    worker.wait();
    EXPECT_TRUE(worker.OpOk);
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(askedLyrics, QStringLiteral("77"));
    // Each lyric line follows a space inside brackets after the name: lines "a" and "b" give " [ a
    // b]".
    EXPECT_EQ(worker.Rstr(), QStringLiteral("Song [ a b]"));
    EXPECT_EQ(item.Name, QStringLiteral("Song")); // VKReadFromTeg off: the VK name stays
    EXPECT_EQ(item.time, 2);
}

TEST_F(OpenThread, AbandonedWorkerChangesNothingAfterwards) {
    FakeStreamServer server(dir_.path(), 100000);
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("playing.wav"), 1)));
    TTrackData item = Entry(server.Url(QStringLiteral("stall")));
    const TTrackData before = item;
    std::atomic<bool> completed{false};
    TOpenHooks hooks;
    hooks.completion = [&](TOpenThread*) { completed = true; };
    TOpenThread worker(*unit_, nullptr, TOpenOptions{}, hooks);
    worker.Item = Borrowed(item);
    worker.start();
    // The open stops what played first, then waits on the stalled server.
    ASSERT_TRUE(WaitUntil([&] { return !unit_->HasChannel(); }));
    // The sleep leaves the worker blocked on the stalled server when Abandon comes.
    QThread::msleep(200);
    worker.Abandon(); // the watchdog fired
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(worker.wait(5000));
    // Abandon has to unblock the stalled open: the thread ends within 3 s and no completion runs.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(worker.OpOk);
    EXPECT_FALSE(unit_->HasChannel()); // the open's own stop ran before the watchdog
    EXPECT_EQ(item.Name, before.Name);
    EXPECT_EQ(item.InfoUpdt, before.InfoUpdt);
}

TEST_F(OpenThread, HooksRunOnTheInterfaceThreadAndFinishNeverDeadlocks) {
    int argc = 1;
    char name[] = "engine_unit_test";
    char* argv[] = {name, nullptr};
    // The application gives interfaceObject's thread an event loop, so hooks queued to it run only
    // while processEvents is pumped here.
    QCoreApplication app(argc, argv);
    QObject interfaceObject;
    TTrackData item = Entry(Tone(QStringLiteral("a.wav"), 1));
    Qt::HANDLE completionThread = nullptr;
    int repaints = 0;
    TOpenHooks hooks;
    hooks.interfaceObject = &interfaceObject;
    hooks.repaintList = [&] { ++repaints; };
    hooks.completion = [&](TOpenThread*) { completionThread = QThread::currentThreadId(); };
    {
        TOpenThread worker(*unit_, nullptr, TOpenOptions{}, hooks);
        worker.Item = Borrowed(item);
        worker.start();
        QElapsedTimer timer;
        timer.start();
        // Completion runs on this thread only through the pumped events, so the loop stops once it
        // has set completionThread or after 20 s.
        while (!completionThread && timer.elapsed() < 20000)
            app.processEvents(QEventLoop::AllEvents, 10);
        worker.wait();
    }
    EXPECT_EQ(completionThread, QThread::currentThreadId());
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(item.time, 1); // figures written on the interface thread

    // The next open replaces a worker that is waiting for the interface thread: no deadlock, and its
    // completion never runs.
    TTrackData other = Entry(item.filename);
    bool completed = false;
    hooks.completion = [&](TOpenThread*) { completed = true; };
    auto* worker = new TOpenThread(*unit_, nullptr, TOpenOptions{}, hooks);
    worker->Item = Borrowed(other);
    worker->start();
    // No events are pumped during the sleep, so the worker's call queued to this thread is still
    // waiting when the worker is deleted.
    QThread::msleep(300);
    QElapsedTimer timer;
    timer.start();
    delete worker; // Finish()
    EXPECT_LT(timer.elapsed(), 2000);
    // Pumping after the delete shows that no completion was left queued to run later.
    app.processEvents();
    EXPECT_FALSE(completed);
}

} // namespace
