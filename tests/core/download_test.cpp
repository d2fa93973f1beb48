#include "core/download.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/file_io.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray ExpectedBody() {
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(static_cast<char>(i));
    return block.repeated(64);
}

// tests/fakes/core_http_server.py on a free port of 127.0.0.1, for the life of the test.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString script = QStringLiteral(VORNEL_TEST_FAKES_DIR "/core_http_server.py");
        server_.start("/usr/bin/python3", {script});
        ASSERT_TRUE(server_.waitForStarted(10000));
        ASSERT_TRUE(server_.waitForReadyRead(10000)) << server_.readAllStandardError().toStdString();
        const int port = server_.readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
        base_ = QString("http://127.0.0.1:%1").arg(port);
    }
    void TearDown() override {
        server_.closeWriteChannel();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    QString Target(const QString& name) const { return dir_.path() + u'/' + name; }
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    QProcess server_;
    QString base_;
};

} // namespace

TEST_F(DownloadTest, SuccessfulFetchWritesTheWholeBody) {
    const QString target = Target(QString::fromUtf8("Жук - Песня.mp3"));
    ASSERT_TRUE(DownloadToFile(base_ + "/file.bin", target));
    EXPECT_EQ(ReadAll(target), ExpectedBody());
    EXPECT_EQ(Files().size(), 1);
}

TEST_F(DownloadTest, RedirectIsFollowed) {
    ASSERT_TRUE(DownloadToFile(base_ + "/redirect", Target("r.bin")));
    EXPECT_EQ(ReadAll(Target("r.bin")), ExpectedBody());
}

TEST_F(DownloadTest, FailuresLeaveNoFileAndKeepAnOlderOne) {
    EXPECT_FALSE(DownloadToFile(base_ + "/missing", Target("404.bin")));
    EXPECT_FALSE(DownloadToFile(base_ + "/broken", Target("broken.bin")));
    EXPECT_FALSE(DownloadToFile(base_ + "/to-file", Target("file.bin")));
    EXPECT_TRUE(Files().isEmpty()) << Files().join(',').toStdString();

    QFile old(Target("old.bin"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    EXPECT_FALSE(DownloadToFile(base_ + "/missing", Target("old.bin")));
    EXPECT_EQ(ReadAll(Target("old.bin")), QByteArray("previous"));
    {
        // The disk refuses the body part-way.
        FileSizeLimit cap(100);
        ASSERT_TRUE(cap.Active());
        EXPECT_FALSE(DownloadToFile(base_ + "/file.bin", Target("old.bin")));
    }
    EXPECT_EQ(ReadAll(Target("old.bin")), QByteArray("previous"));
    EXPECT_EQ(Files(), QStringList{"old.bin"});
}

TEST_F(DownloadTest, UnusableLinksAndTargetsFail) {
    EXPECT_FALSE(DownloadToFile("file:///etc/hostname", Target("f.bin")));
    EXPECT_FALSE(DownloadToFile("ftp://127.0.0.1/x", Target("f.bin")));
    EXPECT_FALSE(DownloadToFile("", Target("f.bin")));
    EXPECT_FALSE(DownloadToFile(base_ + "/file.bin", Target("no/such/folder/f.bin")));
    // Nothing listens on port 9 of the loopback.
    EXPECT_FALSE(DownloadToFile("http://127.0.0.1:9/file.bin", Target("f.bin")));
    EXPECT_TRUE(Files().isEmpty());
}
