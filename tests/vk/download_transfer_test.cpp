/*
 * Tests the single-task transfer and the helpers around it against a local fake download server.
 * Each transfer test builds a TTask with link, folder and name. It runs the task synchronously
 * through RunTask (or FetchTaskFile) with TTransferOptions, then checks Status, sizes, ErrorText,
 * StartedFromNothing and the bytes on disk. The other tests cover size and time texts, file names
 * kept inside the folder, link extensions, numbered group names, group ranges and group folders.
 */
#include "vk/download_group.h"
#include "vk/download_names.h"
#include "vk/download_text.h"
#include "vk/download_transfer.h"

#include <gtest/gtest.h>

#include "fakes/download_server.h"
#include "support/file_io.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace {

class DownloadTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(server_.Running());
    }
    // Builds a task for a fake-server path, saved as name inside the temporary folder.
    std::unique_ptr<TTask> Task(const QString& path, const QString& name = QStringLiteral("track.mp3")) {
        auto task = std::make_unique<TTask>();
        task->LinkToFile = server_.Url(path);
        task->Directory = Folder();
        task->FileName = name;
        return task;
    }
    QString Folder() const { return dir_.path() + u'/'; }
    // Hidden files are listed too, so any hidden leftover counts as a written file.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    FakeDownloadServer server_;
    TTransferOptions options_;
    const QByteArray body_ = FakeDownloadServer::Body();
};

TEST_F(DownloadTransferTest, FreshDownloadIsByteIdenticalThroughRedirectsAndOddLinks) {
    // A plain link, a redirect and a path with Cyrillic letters and spaces must each give the
    // exact body, full sizes, the no-error text and StartedFromNothing.
    for (const QString& path : {QStringLiteral("/data"), QStringLiteral("/redirect"),
                                QString::fromUtf8("/Жук - песня с пробелом.mp3")}) {
        auto task = Task(path);
        RunTask(*task, options_);
        EXPECT_EQ(task->Status, tsLoad) << path.toStdString() << ": " << task->ErrorText().toStdString();
        EXPECT_EQ(task->TotalSize, body_.size());
        EXPECT_EQ(task->LoadSize, body_.size());
        EXPECT_EQ(task->ErrorText(), QString::fromUtf8("Ошибок нет"));
        EXPECT_TRUE(task->StartedFromNothing);
        EXPECT_EQ(ReadAll(task->Path()), body_);
        // Removed so the next path starts from an empty folder.
        QFile::remove(task->Path());
    }
}

// A file at least as long as the body is kept unchanged. The task counts as loaded without having
// started from nothing.
TEST_F(DownloadTransferTest, ExistingFileAtLeastAsLargeIsKeptAndCountsAsDone) {
    const QByteArray longer = QByteArray(body_.size() + 10, 'x');
    WriteAll(Folder() + "track.mp3", longer);
    auto task = Task("/data");
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsLoad);
    EXPECT_FALSE(task->StartedFromNothing);
    EXPECT_EQ(ReadAll(task->Path()), longer);
}

// A fresh task (LoadSize 0) overwrites a shorter unrelated file from the start.
TEST_F(DownloadTransferTest, FreshTaskStartsAShorterFileOver) {
    WriteAll(Folder() + "track.mp3", QByteArray("stale start of something else"));
    auto task = Task("/data");
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsLoad);
    EXPECT_EQ(ReadAll(task->Path()), body_);
}

TEST_F(DownloadTransferTest, ResumedTaskContinuesFromWhatTheFileHolds) {
    // The last progress figure lags behind the file: the file's own length decides.
    WriteAll(Folder() + "track.mp3", body_.left(70000));
    auto task = Task("/data");
    // The progress figure says 65536 but the file holds 70000 bytes, so the request is for
    // bytes=70000-.
    task->LoadSize = 65536;
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsLoad);
    EXPECT_EQ(ReadAll(task->Path()), body_);
    EXPECT_TRUE(server_.Requests().contains("GET /data bytes=70000-"));
}

// /norange answers the range request with the whole body. It must be written from offset 0, not
// appended after the existing 1000 bytes.
TEST_F(DownloadTransferTest, WholeFileAnsweringARangeIsWrittenFromTheStart) {
    WriteAll(Folder() + "track.mp3", body_.left(1000));
    auto task = Task("/norange");
    task->LoadSize = 1000;
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsLoad) << task->ErrorText().toStdString();
    EXPECT_EQ(ReadAll(task->Path()), body_);
}

TEST_F(DownloadTransferTest, RangeBeyondTheEndOfACompleteFileCountsAsDone) {
    // The size query named more than the server then has: 416 with the true length.
    WriteAll(Folder() + "track.mp3", body_);
    auto task = Task("/data");
    // TotalSize claims 50 bytes more than the complete file, so the range request goes past the
    // end. The task still ends loaded with the file untouched.
    task->TotalSize = body_.size() + 50;
    task->LoadSize = body_.size();
    FetchTaskFile(*task, options_);
    EXPECT_EQ(task->Status, tsLoad);
    EXPECT_EQ(ReadAll(task->Path()), body_);
}

TEST_F(DownloadTransferTest, DroppedConnectionLeavesThePartAndResumingCompletesIt) {
    // /drop cuts the connection mid-body. The part stays and is a prefix of the body, and running
    // the same task again completes it.
    auto task = Task("/drop");
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsError);
    const QByteArray part = ReadAll(task->Path());
    ASSERT_GT(part.size(), 0);
    ASSERT_LT(part.size(), body_.size());
    EXPECT_EQ(part, body_.left(part.size()));
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsLoad) << task->ErrorText().toStdString();
    EXPECT_EQ(ReadAll(task->Path()), body_);
}

TEST_F(DownloadTransferTest, FailuresEndAsErrorWithoutWritingAFile) {
    for (const QString& path :
         {QStringLiteral("/nosize"), QStringLiteral("/missing"), QStringLiteral("/error"),
          QStringLiteral("/to-file"), QStringLiteral("/to-ftp")}) {
        auto task = Task(path);
        RunTask(*task, options_);
        EXPECT_EQ(task->Status, tsError) << path.toStdString();
        EXPECT_NE(task->ErrorText(), QString::fromUtf8("Ошибок нет"));
        // /to-file and /to-ftp redirect to schemes other than the web ones. Their error text
        // starts with the redirect-rejected prefix.
        if (path.startsWith(QStringLiteral("/to-"))) {
            EXPECT_TRUE(task->ErrorText().startsWith(QString::fromUtf8("Переадресация отклонена: ")))
                << task->ErrorText().toStdString();
        }
    }
    auto notWeb = Task("/data");
    notWeb->LinkToFile = QStringLiteral("file:///etc/hostname");
    RunTask(*notWeb, options_);
    EXPECT_EQ(notWeb->Status, tsError);
    auto gone = Task("/data");
    gone->Directory = Folder() + "no such folder/";
    RunTask(*gone, options_);
    EXPECT_EQ(gone->Status, tsError);

    TTransferOptions full = options_;
    // Reporting only 1000 free bytes, less than the body, makes the task fail. Files() then
    // confirms that none of the failures above left a file.
    full.availableBytes = [](const QString&) { return qint64{1000}; };
    auto noRoom = Task("/data");
    RunTask(*noRoom, full);
    EXPECT_EQ(noRoom->Status, tsError);
    EXPECT_TRUE(Files().isEmpty()) << Files().join(',').toStdString();
}

TEST_F(DownloadTransferTest, FullDiskEndsAsErrorKeepingOnlyThePart) {
    auto task = Task("/data");
    {
        // While the cap is in scope, writes past 50000 bytes fail. The task ends as an error and
        // keeps only its part, at most 50000 bytes, as track.mp3.
        FileSizeLimit cap(50000);
        ASSERT_TRUE(cap.Active());
        RunTask(*task, options_);
    }
    EXPECT_EQ(task->Status, tsError);
    EXPECT_EQ(Files(), QStringList{"track.mp3"});
    EXPECT_LE(ReadAll(task->Path()).size(), 50000);
}

TEST_F(DownloadTransferTest, StalledServerIsGivenUpAfterTheSilenceLimit) {
    // With a 2 s silence limit, the stalling server must be given up on well within 30 s.
    options_.limits.stallSeconds = 2;
    auto task = Task("/stall");
    QElapsedTimer clock;
    clock.start();
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsError);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(DownloadTransferTest, StopBeforeTheTransferLeavesEverythingAlone) {
    auto task = Task("/data");
    // A task already marked tsStoped keeps that status, and RunTask creates no file.
    task->Status = tsStoped;
    RunTask(*task, options_);
    EXPECT_EQ(task->Status, tsStoped);
    EXPECT_TRUE(Files().isEmpty());
}

// Units step at thousands: 999 stays in bytes, while 1000 becomes 1.0 of the next unit and 1000000
// of the one after. 999999 rounds up to 1000.0 in the smaller unit. 5×1024³ = 5368709120 bytes
// gives 5368.7 of the largest unit. The decimal mark and grouping follow the default locale, and
// 3725 s gives 01:02:05.
TEST(DownloadTexts, SizeTextPicksItsUnitAtThousands) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(SizeText(999), QString::fromUtf8("999 байт"));
    EXPECT_EQ(SizeText(1000), QString::fromUtf8("1,0 Кб"));
    const QString group(QChar(0xA0)); // the Russian thousands separator
    EXPECT_EQ(SizeText(999999), "1" + group + QString::fromUtf8("000,0 Кб"));
    EXPECT_EQ(SizeText(1000000), QString::fromUtf8("1,0 Мб"));
    EXPECT_EQ(SizeText(5LL * 1024 * 1024 * 1024), "5" + group + QString::fromUtf8("368,7 Мб"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(SizeText(1500), QString::fromUtf8("1.5 Кб"));
    EXPECT_EQ(ElapsedText(3725), QStringLiteral("01:02:05"));
}

TEST(DownloadNames, NamesFromOutsideStayPlainNamesInTheFolder) {
    struct Case {
        QString text;
        QString name;
    };
    const QString untitled = QString::fromUtf8("Без названия");
    // Empty, blank, dot-only and slash-only names become the untitled name. Slashes, colons and
    // question marks turn into spaces, and leading and trailing spaces go.
    const Case cases[] = {
        {"", untitled},
        {"   ", untitled},
        {"..", untitled},
        {".", untitled},
        {"/", untitled},
        {"../../etc/passwd", ".. .. etc passwd"},
        {"/etc/passwd", "etc passwd"},
        {"AC/DC: Back?", "AC DC  Back"},
        {QString::fromUtf8("Жук - Песня"), QString::fromUtf8("Жук - Песня")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfinedFileName(c.text), c.name) << c.text.toStdString();

    const QString folder = QStringLiteral("/music/");
    const QString longName = QString(300, QChar(0x0416));
    // 300 two-byte UTF-8 letters are 600 bytes. The name is shortened so that name plus extension
    // fits in 255 UTF-8 bytes, keeping the folder, the .mp3 and the single name segment.
    const QString fitted = FitTargetPath(folder, longName, ".mp3");
    EXPECT_TRUE(fitted.startsWith(folder));
    EXPECT_TRUE(fitted.endsWith(".mp3"));
    EXPECT_LE(fitted.mid(folder.size()).toUtf8().size(), 255);
    EXPECT_EQ(fitted.count(u'/'), 2);
    // A 260-character folder is not cut into, and no slash is added inside the name.
    EXPECT_EQ(FitTargetPath(QString(260, u'a') + u'/', "name", ".mp3").count(u'/'), 1);
}

TEST(DownloadNames, LinkExtensionComesFromThePathInLowerCase) {
    // Takes the extension of the path's last segment in lower case, ignoring the query. Nothing is
    // returned for a dot only in a folder, a trailing slash, a segment with a space or a name
    // starting with a dot.
    EXPECT_EQ(LinkExtension("https://cs1.vk.me/p3/abc.MP3?extra=x.y"), ".mp3");
    EXPECT_EQ(LinkExtension("http://host/dir.d/file"), "");
    EXPECT_EQ(LinkExtension("http://host/file.mp3/"), "");
    EXPECT_EQ(LinkExtension("http://host/a.b c"), "");
    EXPECT_EQ(LinkExtension("http://host/.hidden"), "");
}

TEST(DownloadNames, GroupNamesAreNumberedToTheWidthOfTheRange) {
    TTrackData track;
    track.OrigName = QString::fromUtf8("Группа - Песня");
    track.aid = "456239017";
    track.filename = "https://cs1.vk.me/p3/abc.mp3?extra=1";
    const QString folder = "/m/List/";
    // The number is zero-padded to the digit count of the last number: with 11 tracks, 1 becomes
    // 01. With 9 tracks there is one digit, and 10 is still written in full. Numbering off drops
    // the prefix. ByRecordId names the file after the aid, confined so that ../x becomes .. x, and
    // the extension comes from the link.
    EXPECT_EQ(GroupTargetPath(track, 1, 11, true, TGroupNaming::ByTitle, folder),
              QString::fromUtf8("/m/List/01_Группа - Песня.mp3"));
    EXPECT_EQ(GroupTargetPath(track, 12, 11, true, TGroupNaming::ByTitle, folder),
              QString::fromUtf8("/m/List/12_Группа - Песня.mp3"));
    EXPECT_EQ(GroupTargetPath(track, 1, 9, true, TGroupNaming::ByTitle, folder),
              QString::fromUtf8("/m/List/1_Группа - Песня.mp3"));
    EXPECT_EQ(GroupTargetPath(track, 10, 9, true, TGroupNaming::ByTitle, folder),
              QString::fromUtf8("/m/List/10_Группа - Песня.mp3"));
    EXPECT_EQ(GroupTargetPath(track, 3, 9, false, TGroupNaming::ByTitle, folder),
              QString::fromUtf8("/m/List/Группа - Песня.mp3"));
    EXPECT_EQ(GroupTargetPath(track, 3, 9, true, TGroupNaming::ByRecordId, folder), "/m/List/456239017.mp3");
    track.aid = "../x";
    EXPECT_EQ(GroupTargetPath(track, 3, 9, true, TGroupNaming::ByRecordId, folder), "/m/List/.. x.mp3");
}

TEST(DownloadNames, GroupRangeFallsBackToTheWholeList) {
    struct Case {
        QString from, to;
        int first, last;
    };
    // One-based text bounds become zero-based inclusive indices, with blanks trimmed. Zero, empty,
    // non-numeric, negative or out-of-range input falls back to the whole list, 0 to 11 for 12
    // tracks.
    const Case cases[] = {
        {"1", "12", 0, 11},  {"3", "5", 2, 4},     {"0", "0", 0, 11},    {"", "", 0, 11},
        {"13", "99", 0, 11}, {"abc", "-4", 0, 11}, {" 2 ", " 7 ", 1, 6},
    };
    for (const Case& c : cases) {
        const TGroupRange range = GroupRangeFrom(c.from, c.to, 12);
        EXPECT_EQ(range.first, c.first) << c.from.toStdString();
        EXPECT_EQ(range.last, c.last) << c.to.toStdString();
    }
    // With an empty list the fallback's last index is -1.
    EXPECT_EQ(GroupRangeFrom("1", "1", 0).last, -1);
    // The list name is confined like a file name and appended to the folder with a trailing slash.
    // A blank name leaves the base folder alone, and a missing separator is added.
    EXPECT_EQ(GroupFolder("/m", QString::fromUtf8("Мой/список")), QString::fromUtf8("/m/Мой список/"));
    EXPECT_EQ(GroupFolder("/m/", ".."), QString::fromUtf8("/m/Без названия/"));
    EXPECT_EQ(GroupFolder("/m/", "  "), "/m/");
}

} // namespace
