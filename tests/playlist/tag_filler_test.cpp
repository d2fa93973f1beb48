/*
 * Checks TTagFiller, which reads tags for list records on a worker thread and applies the results
 * to the model as events are processed. A fake reader logs each read and can hold the worker at
 * one file until it is released or stopped. Only local records still marked InfoUpdt are read;
 * URL, VK and CUE records are not. Results follow the record rather than its row and spare records
 * that changed meanwhile. Replacing the list drops pending work, rows on screen are read first,
 * and Stop ends a read that is under way.
 */
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"
#include "playlist/track_list_model.h"
#include "support/qt_print.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Reads "files" from a table of names; can hold the worker at a chosen file until released, and
// records the order files were read in.
struct FakeReader {
    // Guards every field below, because Read runs on the worker thread while the test thread calls
    // WaitHeld, Release and Order.
    std::mutex mutex;
    std::condition_variable changed;
    QString holdAt;
    bool holding = false;
    QStringList order;

    // Logs the file first. If it is the held file, it signals that the worker is held and waits in
    // 10 ms steps until Release clears holdAt or the stop flag is set. The timed wait lets a stop
    // be seen even without a notify.
    std::optional<TBaseInfo> Read(const QString& file, const std::atomic<bool>& stop) {
        std::unique_lock lock(mutex);
        order << file;
        if (file == holdAt) {
            holding = true;
            changed.notify_all();
            while (!holdAt.isEmpty() && !stop)
                changed.wait_for(lock, std::chrono::milliseconds(10));
            holding = false;
        }
        // Files ending in .bad fail to read. Every other file gets a title from its file name, bit
        // rate 192, frequency 44100 and a length equal to the path's length in characters, so each
        // result can be told apart.
        if (file.endsWith(QStringLiteral(".bad")))
            return std::nullopt;
        return TBaseInfo{QStringLiteral("Tag ") + file.section(QLatin1Char('/'), -1), 192, 44100,
                         static_cast<qint32>(file.size())};
    }
    // Fails if the worker has not reached the held file within five seconds.
    void WaitHeld() {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return holding; }));
    }
    void Release() {
        std::lock_guard lock(mutex);
        holdAt.clear();
        changed.notify_all();
    }
    QStringList Order() {
        std::lock_guard lock(mutex);
        return order;
    }
};

// The title is the file name without its extension, so /m/one.mp3 gives one; infoUpdt false marks
// a record the filler should leave alone.
std::unique_ptr<TTrackData> Track(const QString& file, bool infoUpdt = true) {
    auto track = std::make_unique<TTrackData>();
    track->filename = file;
    track->Name = file.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    track->OrigName = track->Name;
    track->InfoUpdt = infoUpdt;
    return track;
}

struct TagFillerTest : ::testing::Test {
    TPlayListModel model;
    FakeReader reader;
    bool nameFromTags = true;
    // The filler works on the fixture's model and reads through the fake reader. It takes titles
    // from tags only while nameFromTags is true.
    TTagFiller filler{model,
                      [this](const QString& f, const std::atomic<bool>& s) { return reader.Read(f, s); },
                      [this] { return nameFromTags; }};

    PTrackData Add(const QString& file, bool infoUpdt = true) {
        return model.AddItem_(Track(file, infoUpdt));
    }
    // Runs the event loop for up to five seconds while the filler is busy, then once more to
    // deliver results posted at the end. It fails if work is still pending.
    void WaitIdle() {
        QElapsedTimer clock;
        clock.start();
        while (filler.Busy() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        ASSERT_FALSE(filler.Busy());
    }
};

TEST_F(TagFillerTest, FillsPlainLocalTracksAsTheirFirstOpenWouldAndSkipsTheRest) {
    for (const bool fromTags : {true, false}) {
        SCOPED_TRACE(fromTags);
        model.Clear();
        nameFromTags = fromTags;
        // Six records, of which only one.mp3 can be filled. two.mp3 is already filled, and the
        // URL, VK and CUE records are skipped. broken.bad is read, but the read fails.
        const PTrackData plain = Add(QStringLiteral("/m/one.mp3"));
        const PTrackData filled = Add(QStringLiteral("/m/two.mp3"), false);
        const PTrackData url = Add(QStringLiteral("http://radio/x.mp3"));
        const PTrackData vk = Add(QStringLiteral("/m/vk.mp3"));
        vk->VKFlag = true;
        const PTrackData cue = Add(QStringLiteral("/m/cue.flac"));
        cue->CUEFlag = true;
        const PTrackData bad = Add(QStringLiteral("/m/broken.bad"));
        filler.QueueNew();
        WaitIdle();

        // The title comes from tags only when nameFromTags is on. OrigName keeps the name taken
        // from the file either way, and InfoUpdt is cleared.
        EXPECT_EQ(plain->Name, fromTags ? QStringLiteral("Tag one.mp3") : QStringLiteral("one"));
        EXPECT_EQ(plain->time, plain->filename.size());
        EXPECT_EQ(plain->BitRate, 192);
        EXPECT_EQ(plain->Freq, 44100);
        EXPECT_FALSE(plain->InfoUpdt);
        EXPECT_EQ(plain->OrigName, QStringLiteral("one"));
        for (const PTrackData& untouched : {filled, url, vk, cue, bad}) {
            EXPECT_EQ(untouched->BitRate, 0) << untouched->filename.toStdString();
            // Every other record keeps InfoUpdt as it was; only two.mp3 had it cleared beforehand.
            EXPECT_EQ(untouched->InfoUpdt, untouched != filled);
        }
    }
    // Only the readable plain files were read, each once, and nothing is read again on a new scan.
    EXPECT_EQ(reader.Order().count(QStringLiteral("/m/one.mp3")), 2);
    EXPECT_EQ(reader.Order().count(QStringLiteral("/m/broken.bad")), 2);
    // Each of the two passes reads one.mp3 and broken.bad once, four reads in all. The later
    // QueueNew does not retry the failed read, even though its InfoUpdt is still set.
    EXPECT_EQ(reader.Order().size(), 4);
    filler.QueueNew();
    WaitIdle();
    EXPECT_EQ(reader.Order().size(), 4);
}

TEST_F(TagFillerTest, ResultsFollowTheRecordNotTheRowAndSpareWhatChangedMeanwhile) {
    // The worker stops at the first file, so the model can be changed under it.
    reader.holdAt = QStringLiteral("/m/0.mp3");
    std::vector<PTrackData> tracks;
    for (int i = 0; i < 6; ++i)
        tracks.push_back(Add(QStringLiteral("/m/%1.mp3").arg(i)));
    filler.QueueNew();
    reader.WaitHeld();
    // While the worker reads: rows move, one record goes, one is opened by the player, one is
    // pointed at another file.
    model.MoveItem(0, 5);
    model.DelItem_(model.IndexOf(tracks[1]));
    tracks[2]->Name = QStringLiteral("Opened");
    tracks[2]->InfoUpdt = false;
    tracks[3]->filename = QStringLiteral("/m/other.mp3");
    reader.Release();
    WaitIdle();

    // Record 0 was moved to the end and is now at row 4, since record 1 is gone, and it still gets
    // its own tags. Record 2 was opened by the player and keeps its title. Record 3, whose path
    // changed, keeps its file-derived name and stays unread.
    EXPECT_EQ(tracks[0]->Name, QStringLiteral("Tag 0.mp3"));
    EXPECT_EQ(model.IndexOf(tracks[0]), 4);
    EXPECT_EQ(tracks[2]->Name, QStringLiteral("Opened"));
    EXPECT_EQ(tracks[3]->Name, QStringLiteral("3"));
    EXPECT_TRUE(tracks[3]->InfoUpdt);
    EXPECT_EQ(tracks[4]->Name, QStringLiteral("Tag 4.mp3"));
    EXPECT_EQ(tracks[5]->Name, QStringLiteral("Tag 5.mp3"));
    // The record now naming another file gets its own turn.
    filler.QueueNew();
    WaitIdle();
    EXPECT_EQ(tracks[3]->Name, QStringLiteral("Tag other.mp3"));
    // A filled track deleted and added again (its record likely at the freed address) is read again.
    model.DelItem_(model.IndexOf(tracks[4]));
    const PTrackData again = Add(QStringLiteral("/m/4.mp3"));
    filler.QueueNew();
    WaitIdle();
    EXPECT_EQ(again->Name, QStringLiteral("Tag 4.mp3"));
}

TEST_F(TagFillerTest, AClearedOrReplacedListDropsTheQueueAndTheResultsOnTheirWay) {
    TPlaylistSession session;
    // Attach hooks the filler to the session, so the session's TracksAdded starts a scan.
    TTagFiller sessionFiller(
        session.Model(), [this](const QString& f, const std::atomic<bool>& s) { return reader.Read(f, s); },
        [] { return true; });
    sessionFiller.Attach(session);
    int refreshed = 0;
    QObject::connect(&session, &TPlaylistSession::Refreshed, [&] { ++refreshed; });
    reader.holdAt = QStringLiteral("/old/0.mp3");
    // Fifty old tracks keep the queue long, and the worker is held on the first of them.
    for (int i = 0; i < 50; ++i)
        session.Model().AddItem_(Track(QStringLiteral("/old/%1.mp3").arg(i)));
    emit session.TracksAdded();
    reader.WaitHeld();
    session.DeleteAll(); // the list is replaced: the same record addresses may come back
    for (int i = 0; i < 3; ++i)
        session.Model().AddItem_(Track(QStringLiteral("/new/%1.mp3").arg(i)));
    emit session.TracksAdded();
    // After release, only the three new records end up with tags, and none of the other old files
    // is read.
    reader.Release();
    QElapsedTimer clock;
    clock.start();
    while (sessionFiller.Busy() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();

    ASSERT_EQ(session.Model().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(session.Model().GetItem_(i)->Name, QStringLiteral("Tag %1.mp3").arg(i));
    // Of the old list only the file being read when it went was read.
    EXPECT_EQ(reader.Order().filter(QStringLiteral("/old/")), QStringList{QStringLiteral("/old/0.mp3")});
    // At least one Refreshed signal comes over the whole sequence.
    EXPECT_GE(refreshed, 1);
}

TEST_F(TagFillerTest, RowsOnScreenJumpTheQueue) {
    // Holds the first read, so the visible range can be set while the other 99 wait.
    reader.holdAt = QStringLiteral("/m/0.mp3");
    for (int i = 0; i < 100; ++i)
        Add(QStringLiteral("/m/%1.mp3").arg(i));
    filler.QueueNew();
    reader.WaitHeld();
    // Rows 80 to 82 are moved ahead first, then replaced by rows 60 to 62. Rows 80 to 82 fall back
    // to their normal place in the queue.
    filler.SetVisibleRows(80, 3);
    filler.SetVisibleRows(60, 3); // scrolled on: the rows shown before lose their turn
    reader.Release();
    WaitIdle();
    const QStringList order = reader.Order();
    ASSERT_EQ(order.size(), 100);
    EXPECT_EQ(order.mid(1, 4), (QStringList{QStringLiteral("/m/60.mp3"), QStringLiteral("/m/61.mp3"),
                                            QStringLiteral("/m/62.mp3"), QStringLiteral("/m/1.mp3")}));
    // Row 80 is read at its plain place: after 0, then 60 to 62, then 1 to 59, 63 to 79 follow, so
    // it sits at index 80.
    EXPECT_EQ(order.indexOf(QStringLiteral("/m/80.mp3")), 80);
}

TEST_F(TagFillerTest, ALongListIsQueuedInSlicesAndEveryRecordReadOnce) {
    // With 2500 records the scan is still under way when QueueNew returns, so Busy is already
    // true.
    for (int i = 0; i < 2500; ++i)
        Add(QStringLiteral("/m/%1.mp3").arg(i));
    filler.QueueNew();
    EXPECT_TRUE(filler.Busy());
    Add(QStringLiteral("/m/late.mp3"));
    // A second QueueNew during the scan picks up the late record without queueing any record
    // twice: 2501 reads, with no duplicates.
    filler.QueueNew(); // queued again while the first scan runs
    WaitIdle();
    EXPECT_EQ(reader.Order().size(), 2501);
    EXPECT_EQ(reader.Order().removeDuplicates(), 0);
    for (int i = 0; i < model.Count(); ++i)
        EXPECT_FALSE(model.GetItem_(i)->InfoUpdt) << i;
}

TEST_F(TagFillerTest, StoppingEndsAWorkerInTheMiddleOfARead) {
    // The worker is held inside the read of 0.mp3 when Stop is called.
    reader.holdAt = QStringLiteral("/m/0.mp3");
    const PTrackData track = Add(QStringLiteral("/m/0.mp3"));
    Add(QStringLiteral("/m/1.mp3"));
    filler.QueueNew();
    reader.WaitHeld();
    filler.Stop(); // the reader sees the stop flag and gives up
    QCoreApplication::processEvents();
    // The interrupted read applies nothing, and 1.mp3 is never read.
    EXPECT_TRUE(track->InfoUpdt);
    EXPECT_EQ(reader.Order().size(), 1);
}

} // namespace
