/*
 * Tests the download windows and service against a fake HTTP server: one file's window with
 * progress, pause and cancel; the service's save dialog, waiting mode and drag-out data; the group
 * dialog and group downloads; and how failures are reported. Each test gets a fresh temporary
 * folder and a running server from the fixture. Downloads run on worker threads and report through
 * events, so tests wait with Pump, which turns the Qt event loop until a condition holds. Hooks
 * stand in for the save and group dialogs, so no user is needed.
 */
#include "ui/downloads/audio_group_dl.h"
#include "ui/downloads/dl_dlg.h"
#include "ui/downloads/download_on_drop_data.h"
#include "ui/downloads/download_service.h"

#include <gtest/gtest.h>

#include "fakes/download_server.h"
#include "support/file_io.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Checks done between short turns of the event loop and returns false once ms milliseconds pass
// without it becoming true.
bool Pump(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents does not deliver deferred deletes outside a running event loop, so they
        // are sent here; without this, objects released with deleteLater would stay alive while
        // the test waits.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The short sleep gives worker threads time to advance between checks.
        QThread::msleep(5);
    }
    return true;
}

// Searches every descendant for a button whose caption matches exactly, and returns null when none
// does.
QPushButton* Button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Answers the next message box with button once it shows, and notes its text.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text) {
    // The box only appears once the click handler enters its own modal loop, so the timer keeps
    // re-arming every 50 ms and fires inside that loop when the box shows.
    QTimer::singleShot(50, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return AnswerNextBox(button, text);
        *text = box->windowTitle() + u'|' + box->text();
        box->button(button)->click();
    });
}

// Saves what the windows look like for the docs when VORNEL_SCREENSHOTS names a folder.
void Screenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("VORNEL_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + u'/' + name);
}

// SetUp stops a test early if its temporary folder or fake server failed to start.
class DownloadWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(server_.Running());
    }
    // The trailing slash lets a file name be appended directly.
    QString Folder() const { return dir_.path() + u'/'; }

    QTemporaryDir dir_;
    FakeDownloadServer server_;
    // Every successful download must produce exactly these bytes.
    const QByteArray body_ = FakeDownloadServer::Body();
};

TEST_F(DownloadWindowsTest, WindowShowsProgressAndPausesAndResumes) {
    TDownloadThreads threads;
    auto* window = new TDL_DLG(threads);
    // The title shows 0% before any item is added.
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Загрузка 0%"));
    window->AddToList(server_.Url("/slow"), Folder() + QString::fromUtf8("Кино - Группа крови.mp3"));
    // The test keeps its own share of the end flag and reads it after the work finishes.
    const std::shared_ptr<const bool> ended = window->EndFlag();
    window->show();
    // The task for the item just added; the worker updates its counters while the test reads them.
    const std::shared_ptr<TTask> task = window->Queue().Data();
    ASSERT_TRUE(task);
    // "/slow" serves slowly. Waiting for more than 60000 bytes and a known speed means the
    // download is still under way and the title has a percentage to show.
    ASSERT_TRUE(Pump([&] { return task->LoadSize > 60000 && task->Speed > 0; }));
    // The timer step is called directly, so the title check does not depend on when the window's
    // own timer fires.
    window->TimerStep();
    EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8("Загрузка: ")));
    EXPECT_TRUE(window->windowTitle().endsWith(QString::fromUtf8("% [Кино - Группа крови.mp3]")));
    Screenshot(*window, "download-dialog.png");

    QPushButton* pause = Button(*window, QString::fromUtf8("Приостановить"));
    ASSERT_TRUE(pause);
    // Pausing changes the same button's caption to the resume text.
    pause->click();
    EXPECT_EQ(pause->text(), QString::fromUtf8("Возобновить"));
    // Blocks until the worker for this task has stopped, after which its status must be tsStoped.
    threads.Wait(task.get());
    EXPECT_EQ(task->Status, tsStoped);
    // A second click resumes the download and restores the pause caption.
    pause->click();
    EXPECT_EQ(pause->text(), QString::fromUtf8("Приостановить"));
    ASSERT_TRUE(Pump([&] { return *ended; }, 30000));
    // The finished file must equal the whole body, so the download picked up where the pause left
    // it.
    EXPECT_EQ(ReadAll(Folder() + QString::fromUtf8("Кино - Группа крови.mp3")), body_);
}

TEST_F(DownloadWindowsTest, CancelAsksAndDeletesTheNewFile) {
    TDownloadThreads threads;
    auto* window = new TDL_DLG(threads);
    window->AddToList(server_.Url("/slow"), Folder() + "new.mp3");
    const std::shared_ptr<const bool> ended = window->EndFlag();
    window->show();
    // Clicking cancel only once bytes are arriving means the download is under way when the
    // question is asked.
    ASSERT_TRUE(Pump([&] { return window->Queue().Data()->LoadSize > 0; }));
    QString asked;
    // Armed before the click, because the click blocks inside the message box's own loop until the
    // timer answers.
    AnswerNextBox(QMessageBox::No, &asked);
    Button(*window, QString::fromUtf8("Отмена"))->click();
    EXPECT_EQ(asked, QString::fromUtf8("WARNING|Идет загрузка.\nВы действильно хотите завершить ее ?"));
    // Answering No leaves the download running, so the end flag stays false.
    EXPECT_FALSE(*ended);
    AnswerNextBox(QMessageBox::Yes, &asked);
    Button(*window, QString::fromUtf8("Отмена"))->click();
    EXPECT_TRUE(*ended);
    // Answering Yes ends the work and removes the partly written new file.
    EXPECT_FALSE(QFileInfo::exists(Folder() + "new.mp3"));
}

TEST_F(DownloadWindowsTest, SaveDialogNamesTheTrackAndTheWindowDownloadsIt) {
    QString suggested;
    QString filter;
    TDownloadService::Hooks hooks;
    hooks.downloadFolder = [this] { return Folder(); };
    // Stands in for the save dialog: it records the suggested path and filter, then returns a
    // different path that the window must use.
    hooks.askSavePath = [&](QWidget*, const QString& name, const QString& mask) {
        suggested = name;
        filter = mask;
        return Folder() + QString::fromUtf8("Мой выбор.mp3");
    };
    TDownloadService service(hooks);
    std::vector<std::pair<int, bool>> progress;
    QObject::connect(&service, &TDownloadService::TotalProgress,
                     [&](int percent, bool active) { progress.emplace_back(percent, active); });
    TTrackData track;
    // The name holds a colon and a question mark; the link has an upper-case extension and a query
    // string.
    track.OrigName = QString::fromUtf8("ДДТ: Осень?");
    track.filename = server_.Url("/p3/abc.MP3") + "?extra=1";
    track.VKFlag = true;
    service.DLItem(track);
    // ':' becomes a space and '?' is dropped, and the extension is taken in lower case from the
    // link's path without its query: "ДДТ: Осень?" gives "ДДТ  Осень.mp3", with two spaces.
    EXPECT_EQ(suggested, Folder() + QString::fromUtf8("ДДТ  Осень.mp3"));
    EXPECT_EQ(filter, "(.mp3) (*.mp3*)");
    // The download window opens as soon as a path is chosen.
    EXPECT_EQ(service.OpenWindows(), 1);
    // The window counts as open until the download ends.
    ASSERT_TRUE(Pump([&] { return service.OpenWindows() == 0; }));
    EXPECT_EQ(ReadAll(Folder() + QString::fromUtf8("Мой выбор.mp3")), body_);
    ASSERT_FALSE(progress.empty());
    // The last report (0, false) takes the download out of the total progress, and some earlier
    // report must have been active at 100.
    EXPECT_EQ(progress.back(), std::make_pair(0, false));
    EXPECT_TRUE(
        std::any_of(progress.begin(), progress.end(), [](auto p) { return p.second && p.first == 100; }));
}

TEST_F(DownloadWindowsTest, DownloadFileWithWaitReturnsWhenTheWindowHasEnded) {
    TDownloadService service({});
    const QString target = Folder() + "waited.mp3";
    // With wait set, the call returns only after the download has ended, so the flag is already
    // true and the file complete without pumping.
    const std::shared_ptr<const bool> ended = service.DownloadFile(server_.Url("/data"), target, true);
    EXPECT_TRUE(*ended);
    EXPECT_EQ(ReadAll(target), body_);
}

TEST_F(DownloadWindowsTest, DraggedOutVkTrackIsDownloadedWhenTheTargetAsksForIt) {
    QTemporaryDir temp;
    // QDir's temporary path follows TMPDIR on Unix, so the drag file lands in a folder the test
    // owns and can name.
    qputenv("TMPDIR", temp.path().toUtf8());
    TDownloadService service({});
    TTrackData track;
    // The slash in the name is expected to become a space in the file name.
    track.OrigName = QString::fromUtf8("Аквариум/Город золотой");
    track.filename = server_.Url("/data");
    track.VKFlag = true;
    // The file name in the drag data comes from the track's name plus ".mp3".
    const std::unique_ptr<QMimeData> data = service.MakeDragOutData(track);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasUrls());
    const QString expected = QDir(temp.path()).filePath(QString::fromUtf8("Аквариум Город золотой.mp3"));
    // Making the drag data downloads nothing; the file appears only when a target asks for the
    // URLs.
    EXPECT_FALSE(QFileInfo::exists(expected));
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 1);
    // Asking for the URLs fetches the file, so it exists in full by the next line.
    EXPECT_EQ(urls.front().toLocalFile(), expected);
    EXPECT_EQ(ReadAll(expected), body_);
    // The uri-list bytes end each URI with CR LF.
    EXPECT_EQ(data->data("text/uri-list"), QUrl::fromLocalFile(expected).toEncoded() + "\r\n");

    // Passing over the player's own windows downloads nothing and does not spoil a later drop.
    bool overOwnWindow = true;
    int fetches = 0;
    // Built directly with a fetch callback that counts its calls and a predicate saying whether
    // the pointer is over the player's own windows.
    TDownloadOnDropData passing(
        expected, [&] { return ++fetches > 0; }, [&] { return overOwnWindow; });
    // While over its own windows the data offers no URLs and fetches nothing.
    EXPECT_TRUE(passing.urls().isEmpty());
    EXPECT_EQ(fetches, 0);
    overOwnWindow = false;
    // Once the pointer leaves, the same object offers the file and fetches it exactly once.
    EXPECT_EQ(passing.urls(), QList<QUrl>{QUrl::fromLocalFile(expected)});
    EXPECT_EQ(fetches, 1);

    track.filename = server_.Url("/missing");
    track.OrigName = "gone";
    // A link the server does not have yields data that offers no URLs.
    const std::unique_ptr<QMimeData> failed = service.MakeDragOutData(track);
    EXPECT_TRUE(failed->urls().isEmpty());
    // TMPDIR is cleared so later tests use the usual temporary folder.
    qunsetenv("TMPDIR");
}

// What an X11 file manager does with a drop: it reads the offered types, asks for "text/uri-list"
// as bytes (more than once: for the drop and again when it copies or moves) and opens the file.
TEST_F(DownloadWindowsTest, AFileManagersDropOfAVkTrackGetsOneWholeDownloadedFile) {
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toUtf8());
    TDownloadService service({});
    TTrackData track;
    track.OrigName = QString::fromUtf8("Кино - Звезда");
    track.filename = server_.Url("/data");
    track.VKFlag = true;
    const std::unique_ptr<QMimeData> data = service.MakeDragOutData(track);
    ASSERT_TRUE(data);
    // The data offers only the uri-list type.
    EXPECT_EQ(data->formats(), QStringList{"text/uri-list"});
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
    const QString file = QDir(temp.path()).filePath(QString::fromUtf8("Кино - Звезда.mp3"));
    const QByteArray expected =
        QUrl::fromLocalFile(file).toEncoded() + "\r\n"; // RFC 2483: CR LF ends each URI
    // Asked twice, as a file manager does, and both answers are the same.
    EXPECT_EQ(data->data("text/uri-list"), expected);
    EXPECT_EQ(data->data("text/uri-list"), expected);
    EXPECT_EQ(QUrl::fromEncoded(expected.trimmed()).toLocalFile(), file);
    EXPECT_EQ(ReadAll(file), body_);
    // The server saw exactly one GET for the file, so a repeated request reuses the downloaded
    // file; on failure every request seen is printed.
    EXPECT_EQ(server_.Requests().filter("GET /data").size(), 1)
        << server_.Requests().join(u'|').toStdString();
    qunsetenv("TMPDIR");
}

TEST_F(DownloadWindowsTest, GroupDialogSettlesRangeNamesAndFolder) {
    // Twelve items and a list name that contains a slash.
    TDL_AudioGroup dialog(12, QString::fromUtf8("Мой/список"), Folder());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Скачать группу файлов "));
    EXPECT_EQ(dialog.FromEdit()->text(), "1");
    EXPECT_EQ(dialog.ToEdit()->text(), "12");
    EXPECT_TRUE(dialog.Numbered());
    EXPECT_EQ(dialog.Naming(), TGroupNaming::ByTitle);
    Screenshot(dialog, "download-group-dialog.png");
    // The From field takes digits only: typing "x" leaves it empty, then "2" goes in.
    dialog.FromEdit()->setText("");
    dialog.FromEdit()->insert("x");
    dialog.FromEdit()->insert("2");
    EXPECT_EQ(dialog.FromEdit()->text(), "2");
    dialog.ToEdit()->setText("40");
    // Starting with a valid range accepts the dialog.
    dialog.StartClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Range is zero-based and the upper bound is held to the item count: fields 2 to 40 with 12
    // items give first 1 and last 11.
    EXPECT_EQ(dialog.Range().first, 1);
    EXPECT_EQ(dialog.Range().last, 11);
    // The slash in the list name becomes a space, and the dialog creates that folder.
    EXPECT_EQ(dialog.TargetFolder(), Folder() + QString::fromUtf8("Мой список/"));
    EXPECT_TRUE(QFileInfo(dialog.TargetFolder()).isDir());
}

TEST_F(DownloadWindowsTest, GroupDownloadFillsANumberedFolderAndIsRememberedWhileOpen) {
    TDownloadService::Hooks hooks;
    // Stands in for the group dialog: it picks all three tracks, indices 0 to 2, and makes a
    // folder named after the list.
    hooks.askGroup = [this](QWidget*, int count, const QString& name, const QString&,
                            TDownloadService::Hooks::GroupChoice& choice) {
        EXPECT_EQ(count, 3);
        choice.first = 0;
        choice.last = 2;
        choice.folder = Folder() + name + u'/';
        QDir().mkpath(choice.folder);
        return true;
    };
    TDownloadService service(hooks);
    std::vector<TTrackData> tracks(3);
    for (int i = 0; i < 3; ++i) {
        tracks[i].OrigName = QStringLiteral("Track %1").arg(i + 1);
        tracks[i].filename = server_.Url(QStringLiteral("/t%1.mp3").arg(i));
        tracks[i].VKFlag = true;
    }
    std::vector<bool> groupOpen;
    QObject::connect(&service, &TDownloadService::GroupWindowChanged,
                     [&](bool open) { groupOpen.push_back(open); });
    // The group window is remembered while it is open.
    service.AskAndDownloadGroup(tracks, "List");
    EXPECT_NE(service.GroupWindow(), nullptr);
    ASSERT_TRUE(Pump([&] { return service.OpenWindows() == 0; }));
    // Files are numbered from 1 in front of the track name, joined with an underscore.
    EXPECT_EQ(QDir(Folder() + "List").entryList(QDir::Files),
              QStringList({"1_Track 1.mp3", "2_Track 2.mp3", "3_Track 3.mp3"}));
    EXPECT_EQ(ReadAll(Folder() + "List/3_Track 3.mp3"), body_);
    // The group window is forgotten only after it closes, and the change signal fires once for
    // opening and once for closing.
    EXPECT_TRUE(Pump([&] { return service.GroupWindow() == nullptr; }));
    EXPECT_EQ(groupOpen, (std::vector<bool>{true, false}));
}

// A failed download used to close its window at "100%" without a word. Each failure keeps the
// window open with why, ends the work for those who wait, and takes the window out of the tray's
// progress without claiming completion.
TEST_F(DownloadWindowsTest, AFailedDownloadSaysWhatFailedAndWhy) {
    struct Case {
        const char* name;
        QString url;
        QString target;
        QString why;
    };
    // Each case fails at a different stage: a folder that cannot be written, a missing folder, a
    // link no server answers, a response with no size and an HTTP 404.
    const Case cases[] = {
        {"a folder that takes no files", server_.Url("/data"), QStringLiteral("/sys/vornel-test.mp3"),
         QString::fromUtf8("Нет прав на запись в папку /sys")},
        {"a folder that is gone", server_.Url("/data"), Folder() + "gone/x.mp3",
         QString::fromUtf8("Нет папки ") + Folder() + "gone"},
        {"an unreachable link", QStringLiteral("http://127.0.0.1:9/x.mp3"), Folder() + "far.mp3",
         QString::fromUtf8("Сервер недоступен")},
        {"a server that gives no size", server_.Url("/nosize"), Folder() + "nosize.mp3",
         QString::fromUtf8("Сервер не сообщил размер файла")},
        {"a missing file", server_.Url("/missing"), Folder() + "missing.mp3",
         QString::fromUtf8("Сервер ответил ошибкой HTTP 404")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDownloadService service({});
        std::vector<std::pair<int, bool>> progress;
        QObject::connect(&service, &TDownloadService::TotalProgress,
                         [&](int percent, bool active) { progress.emplace_back(percent, active); });
        TDL_DLG* window = nullptr;
        QObject::connect(&service, &TDownloadService::WindowOpened, [&](TDL_DLG* w) { window = w; });
        // With wait set, the call returns only once the failed work has ended.
        const std::shared_ptr<const bool> ended = service.DownloadFile(c.url, c.target, true);
        EXPECT_TRUE(*ended) << "those who wait are let go";
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible()) << "the window stays to say why";
        // The text is "Ошибка: ", the target's file name, ": " and the reason; for the missing
        // folder that is "Ошибка: x.mp3: Нет папки " followed by the folder path.
        EXPECT_EQ(window->FailureText(),
                  QString::fromUtf8("Ошибка: ") + QFileInfo(c.target).fileName() + ": " + c.why);
        bool labelShown = false;
        // Some visible label must show exactly the failure text.
        for (QLabel* label : window->findChildren<QLabel*>())
            labelShown = labelShown || (label->isVisible() && label->text() == window->FailureText());
        EXPECT_TRUE(labelShown);
        Screenshot(*window, QStringLiteral("download-failed.png"));
        // A failure never reports 100%, either in the total or in the title.
        EXPECT_NE(window->TotalPercent(), 100);
        EXPECT_FALSE(window->windowTitle().contains("100%")) << window->windowTitle().toStdString();
        ASSERT_FALSE(progress.empty());
        // The tray's progress is cleared, and no report along the way was active at 100.
        EXPECT_EQ(progress.back(), std::make_pair(0, false));
        for (const auto& [percent, active] : progress)
            EXPECT_FALSE(active && percent == 100);
        // The window stays on screen but no longer counts as open.
        EXPECT_EQ(service.OpenWindows(), 0);
        // No partial or empty file is left at the target.
        EXPECT_FALSE(QFileInfo::exists(c.target));
        ASSERT_NE(Button(*window, QString::fromUtf8("Закрыть")), nullptr);
        // The close button is shown on failure and hides the window within two seconds.
        Button(*window, QString::fromUtf8("Закрыть"))->click();
        EXPECT_TRUE(Pump([&] { return window->isHidden(); }, 2000));
    }
}

TEST_F(DownloadWindowsTest, GroupDialogRefusesABackwardRangeAndAFolderItCannotWriteBeforeMakingOne) {
    struct Case {
        const char* name;
        QString folder;
        QString from;
        QString to;
        QString refusal;
    };
    // Both cases are refused before any folder is made.
    const Case cases[] = {
        {"С past По", Folder(), "7", "3", QString::fromUtf8("Ошибка: номер «С» больше номера «По»")},
        {"a folder that takes no files", QStringLiteral("/sys/vornel"), "1", "3",
         QString::fromUtf8("Ошибка: в папку нельзя сохранять файлы:\n/sys/vornel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDL_AudioGroup dialog(12, QStringLiteral("List"), c.folder);
        dialog.FromEdit()->setText(c.from);
        dialog.ToEdit()->setText(c.to);
        dialog.show();
        // A refused start leaves the dialog not accepted, still visible and showing its refusal.
        dialog.StartClick();
        Screenshot(dialog, QStringLiteral("download-group-refused.png"));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Refusal(), c.refusal);
        // No folder for the list is created when the start is refused.
        EXPECT_FALSE(QFileInfo::exists(c.folder + "/List")) << "no folder made";
    }
    // Put right, the same dialog goes on; a folder still to be made under a writable one is fine.
    TDL_AudioGroup dialog(12, QStringLiteral("List"), Folder() + "new/deeper");
    // The folder "new/deeper" does not exist yet, but its nearest existing parent is writable, so
    // the start goes ahead.
    dialog.FromEdit()->setText("3");
    dialog.ToEdit()->setText("3");
    dialog.StartClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A single-item range of 3 to 3 becomes zero-based 2 to 2.
    EXPECT_EQ(dialog.Range().first, 2);
    EXPECT_EQ(dialog.Range().last, 2);
    // The whole missing path is created, down to the list's folder.
    EXPECT_TRUE(QFileInfo(Folder() + "new/deeper/List").isDir());
}

} // namespace
