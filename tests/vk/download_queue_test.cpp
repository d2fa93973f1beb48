/*
 * Tests TDownloadQueue over a shared TDownloadThreads against a local fake download server.
 * AddToList fills a queue with a link and a full target path, Begin starts it, and Tick advances
 * it. Here Tick is called by a polling loop in place of the window's one-second timer. View()
 * holds the progress texts, and Data() is the current task as a shared pointer. Pause, Resume and
 * Cancel act on that task, and Finished, Failed and CurInd report the outcome.
 */
#include "vk/download_queue.h"
#include "vk/download_threads.h"

#include <gtest/gtest.h>

#include "fakes/download_server.h"
#include "support/file_io.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {

// Polls done every 10 ms on the calling thread without processing Qt events. It returns false once
// more than ms milliseconds pass without success.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

class DownloadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(server_.Running());
    }
    QString Target(const QString& name) const { return dir_.path() + u'/' + name; }
    // Runs the timer's steps (without its second of waiting) until the window would close.
    bool RunToEnd(TDownloadQueue& queue) {
        // Each step passes the current time, so elapsed texts follow the wall clock.
        return WaitFor([&] {
            queue.Tick(QDateTime::currentDateTime());
            return queue.Finished();
        });
    }

    QTemporaryDir dir_;
    FakeDownloadServer server_;
    TDownloadThreads threads_;
    const QByteArray body_ = FakeDownloadServer::Body();
};

TEST_F(DownloadQueueTest, TasksRunInTurnAndAFailedOneDoesNotStopTheRest) {
    TDownloadQueue queue(threads_);
    // Spaces around the link and the target are trimmed. The target is split into Directory (with
    // a trailing slash) and FileName.
    queue.AddToList("  " + server_.Url("/data") + " ", Target("one.mp3"));
    queue.AddToList(server_.Url("/missing"), Target("two.mp3"));
    queue.AddToList(server_.Url("/nosize"), Target("three.mp3"));
    queue.AddToList(server_.Url("/redirect"), Target("four.mp3") + "  ");
    ASSERT_EQ(queue.DlList().size(), 4u);
    EXPECT_EQ(queue.DlList()[0]->LinkToFile, server_.Url("/data"));
    EXPECT_EQ(queue.DlList()[3]->FileName, "four.mp3");
    EXPECT_EQ(queue.DlList()[3]->Directory, dir_.path() + u'/');
    queue.Begin(QDateTime::currentDateTime());
    EXPECT_TRUE(queue.TimerOn());
    // The 404 of /missing and the missing size of /nosize end those tasks as errors, but the queue
    // goes on. /redirect still loads.
    ASSERT_TRUE(RunToEnd(queue));
    EXPECT_EQ(queue.DlList()[0]->Status, tsLoad);
    EXPECT_EQ(queue.DlList()[1]->Status, tsError);
    EXPECT_EQ(queue.DlList()[2]->Status, tsError);
    EXPECT_EQ(queue.DlList()[3]->Status, tsLoad) << queue.DlList()[3]->ErrorText().toStdString();
    EXPECT_EQ(ReadAll(Target("one.mp3")), body_);
    EXPECT_EQ(ReadAll(Target("four.mp3")), body_);
    EXPECT_FALSE(QFileInfo::exists(Target("two.mp3")));
    EXPECT_FALSE(QFileInfo::exists(Target("three.mp3")));
    // Two of four came: the total says so, and the failures are named with their reasons.
    const TDownloadView& view = queue.View();
    EXPECT_EQ(queue.Failed(), 2);
    // With 100 progress steps per task, two of four loaded tasks give half the total, 50%. After
    // the run the caption shows the last task's name in parentheses.
    EXPECT_EQ(view.totalPos, view.totalMax / 2);
    EXPECT_EQ(view.totalPercentText, "50%");
    EXPECT_EQ(view.caption, QString::fromUtf8("Загрузка: 50% (four.mp3)"));
    EXPECT_EQ(view.failure, QString::fromUtf8("Ошибка: two.mp3: Сервер ответил ошибкой HTTP 404\n"
                                              "Ошибка: three.mp3: Сервер не сообщил размер файла"));
}

TEST_F(DownloadQueueTest, AllTasksThroughCountsAsAWholeDownload) {
    TDownloadQueue queue(threads_);
    queue.AddToList(server_.Url("/data"), Target("one.mp3"));
    queue.AddToList(server_.Url("/data"), Target("two.mp3"));
    queue.Begin(QDateTime::currentDateTime());
    ASSERT_TRUE(RunToEnd(queue));
    const TDownloadView& view = queue.View();
    EXPECT_EQ(queue.Failed(), 0);
    // With no failures the total reaches its maximum and the failure text stays empty.
    EXPECT_EQ(view.totalPos, view.totalMax);
    EXPECT_EQ(view.totalPercentText, "100%");
    EXPECT_EQ(view.caption, QString::fromUtf8("Загрузка: 100% (two.mp3)"));
    EXPECT_TRUE(view.failure.isEmpty());
}

TEST_F(DownloadQueueTest, ProgressTextsFollowTheCurrentTask) {
    TDownloadQueue queue(threads_);
    queue.AddToList(server_.Url("/slow"), Target("slow.mp3"));
    queue.AddToList(server_.Url("/data"), Target("next.mp3"));
    const QDateTime shown = QDateTime::currentDateTime();
    queue.Begin(shown);
    // The task is mid-transfer after 20000 bytes. A tick 65 s after the start time gives 00:01:05.
    // Two tasks give totalMax 200, and a running task's name appears in square brackets.
    ASSERT_TRUE(WaitFor([&] { return queue.Data()->LoadSize > 20000; }));
    queue.Tick(shown.addSecs(65));
    const TDownloadView& view = queue.View();
    EXPECT_EQ(view.elapsed, "00:01:05");
    EXPECT_GT(view.currentPos, 0);
    EXPECT_LT(view.currentPos, 100);
    EXPECT_EQ(view.currentPercent, QString::number(view.currentPos) + "%");
    EXPECT_TRUE(view.loaded.contains(QString::fromUtf8(" из "))) << view.loaded.toStdString();
    EXPECT_TRUE(view.speed.endsWith(QString::fromUtf8("/с")));
    EXPECT_EQ(view.totalMax, 200);
    EXPECT_EQ(view.caption, QString::fromUtf8("Загрузка: %1% [slow.mp3]").arg(view.totalPercent));
    queue.Cancel();
}

TEST_F(DownloadQueueTest, PauseThenResumeGivesTheSameBytes) {
    TDownloadQueue queue(threads_);
    queue.AddToList(server_.Url("/slow"), Target("paused.mp3"));
    queue.Begin(QDateTime::currentDateTime());
    ASSERT_TRUE(WaitFor([&] { return queue.Data()->LoadSize > 30000; }));
    // Pause stops the timer. Once the worker ends, the task is tsStoped with a partial file.
    // Resume restarts the timer, and the worker asks for a range from exactly the part's size.
    queue.Pause();
    EXPECT_TRUE(queue.Paused());
    EXPECT_FALSE(queue.TimerOn());
    threads_.Wait(queue.Data().get());
    EXPECT_EQ(queue.Data()->Status, tsStoped);
    const qint64 part = QFileInfo(Target("paused.mp3")).size();
    EXPECT_GT(part, 0);
    EXPECT_LT(part, body_.size());
    queue.Resume();
    EXPECT_FALSE(queue.Paused());
    EXPECT_TRUE(queue.TimerOn());
    ASSERT_TRUE(RunToEnd(queue));
    EXPECT_EQ(queue.Data()->Status, tsLoad);
    EXPECT_EQ(ReadAll(Target("paused.mp3")), body_);
    EXPECT_TRUE(server_.Requests().contains(QStringLiteral("GET /slow bytes=%1-").arg(part)));
}

TEST_F(DownloadQueueTest, ResumeRightAfterPauseStillContinuesWithARange) {
    // The stopped worker may not have noticed the stop yet when the user resumes.
    TDownloadQueue queue(threads_);
    queue.AddToList(server_.Url("/slow"), Target("quick.mp3"));
    queue.Begin(QDateTime::currentDateTime());
    ASSERT_TRUE(WaitFor([&] { return queue.Data()->LoadSize > 30000; }));
    queue.Pause();
    queue.Resume();
    ASSERT_TRUE(RunToEnd(queue));
    EXPECT_EQ(queue.Data()->Status, tsLoad);
    EXPECT_EQ(ReadAll(Target("quick.mp3")), body_);
    const QStringList ranged = server_.Requests().filter(QStringLiteral("GET /slow bytes="));
    // Even when Resume follows Pause at once, the server sees exactly one ranged request.
    ASSERT_EQ(ranged.size(), 1) << server_.Requests().join(u'|').toStdString();
}

TEST_F(DownloadQueueTest, CancelDeletesOnlyAFileItStartedFromNothing) {
    {
        TDownloadQueue queue(threads_);
        queue.AddToList(server_.Url("/slow"), Target("new.mp3"));
        queue.Begin(QDateTime::currentDateTime());
        // The task created this file, so Cancel removes it.
        ASSERT_TRUE(WaitFor([&] { return queue.Data()->LoadSize > 0; }));
        EXPECT_TRUE(queue.Busy());
        queue.Cancel();
        EXPECT_FALSE(QFileInfo::exists(Target("new.mp3")));
    }
    {
        // An earlier partial download: a fresh task starts it over, but cancelling never deletes it.
        WriteAll(Target("old.mp3"), QByteArray("earlier part"));
        TDownloadQueue queue(threads_);
        queue.AddToList(server_.Url("/slow"), Target("old.mp3"));
        queue.Begin(QDateTime::currentDateTime());
        ASSERT_TRUE(WaitFor([&] { return queue.Data()->LoadSize > 0; }));
        queue.Cancel();
        EXPECT_TRUE(QFileInfo::exists(Target("old.mp3")));
    }
}

TEST_F(DownloadQueueTest, TheWindowMayCloseWhileItsTaskRunsOn) {
    std::shared_ptr<TTask> task;
    {
        TDownloadQueue queue(threads_);
        queue.AddToList(server_.Url("/data"), Target("orphan.mp3"));
        queue.Begin(QDateTime::currentDateTime());
        // The task is shared, so it outlives the destroyed queue and its worker still finishes the
        // file.
        task = queue.Data();
    }
    threads_.Wait(task.get());
    EXPECT_EQ(task->Status, tsLoad);
    EXPECT_EQ(ReadAll(Target("orphan.mp3")), body_);
}

TEST_F(DownloadQueueTest, AThousandTasksStepCheaply) {
    TDownloadQueue queue(threads_);
    for (int i = 0; i < 1000; ++i)
        queue.AddToList(server_.Url("/missing"), Target(QString::number(i)));
    // A target of .. cannot be a name in the folder, so the untitled name is used.
    queue.AddToList(server_.Url("/data"), Target(".."));
    EXPECT_EQ(queue.DlList().back()->FileName, QString::fromUtf8("Без названия"));
    queue.Begin(QDateTime::currentDateTime());
    // After the first task's 404 a single tick moves to index 1. 1001 tasks at 100 steps each give
    // totalMax 100100.
    ASSERT_TRUE(WaitFor([&] { return queue.Data()->Status == tsError; }));
    queue.Tick(QDateTime::currentDateTime());
    EXPECT_EQ(queue.CurInd(), 1);
    EXPECT_EQ(queue.View().totalMax, 100100);
    queue.Cancel();
}

} // namespace
