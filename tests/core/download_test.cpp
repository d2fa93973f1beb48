/*
 * Checks DownloadToFile and the HTTP TransferPolicy against local fake servers. Each fixture
 * starts a Python script in SetUp and reads its port line from the script's stdout. TearDown
 * closes the script's stdin and kills it if it has not ended within 5 seconds. DownloadTest calls
 * the program's download function and looks at the files left in a temporary folder.
 * TransferPolicyTest drives libcurl directly with the policy applied, so that redirects across
 * http and https can be observed.
 */
#include "core/download.h"
#include "core/http_policy.h"

#include <gtest/gtest.h>

#include "support/file_io.h"
#include "support/file_size_limit.h"
#include "support/mapped_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// Every byte value 0 to 255, repeated 64 times, gives a 16384-byte body. Any text-mode or encoding
// change to the data would show in the comparison.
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
        // The script's first stdout line is its port. A non-number gives 0 and fails the next
        // check.
        const int port = server_.readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
        base_ = QString("http://127.0.0.1:%1").arg(port);
    }
    void TearDown() override {
        // Closing stdin lets the script end by itself. kill is only the fallback.
        server_.closeWriteChannel();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    QString Target(const QString& name) const { return dir_.path() + u'/' + name; }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // counted.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    QProcess server_;
    QString base_;
};

} // namespace

// Linking the download code maps nothing of libcurl: the first transfer binds it.
TEST_F(DownloadTest, LibcurlIsMappedByTheFirstTransfer) {
    // Mapped looks at the process's loaded libraries, so an earlier transfer in the same process
    // makes this check meaningless.
    if (Mapped("libcurl.so"))
        GTEST_SKIP() << "an earlier test of this process made a transfer (CTest runs each test alone)";
    EXPECT_FALSE(Mapped("libssl.so")) << "libcurl's TLS library came with the program";
    ASSERT_TRUE(DownloadToFile(base_ + "/file.bin", Target(QStringLiteral("a.bin"))));
    EXPECT_EQ(ReadAll(Target(QStringLiteral("a.bin"))), ExpectedBody());
    EXPECT_TRUE(Mapped("libcurl.so"));
}

TEST_F(DownloadTest, SuccessfulFetchWritesTheWholeBody) {
    const QString target = Target(QString::fromUtf8("Жук - Песня.mp3"));
    ASSERT_TRUE(DownloadToFile(base_ + "/file.bin", target));
    EXPECT_EQ(ReadAll(target), ExpectedBody());
    // Only the target exists afterwards, with no temporary file beside it.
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
    // Schemes other than http(s), an empty link, an unwritable target and a refused connection all
    // fail without creating f.bin.
    EXPECT_FALSE(DownloadToFile("file:///etc/hostname", Target("f.bin")));
    EXPECT_FALSE(DownloadToFile("ftp://127.0.0.1/x", Target("f.bin")));
    EXPECT_FALSE(DownloadToFile("", Target("f.bin")));
    EXPECT_FALSE(DownloadToFile(base_ + "/file.bin", Target("no/such/folder/f.bin")));
    // Nothing listens on port 9 of the loopback.
    EXPECT_FALSE(DownloadToFile("http://127.0.0.1:9/file.bin", Target("f.bin")));
    EXPECT_TRUE(Files().isEmpty());
}

namespace {

// libcurl's write callback. It returns the full size*count to tell libcurl every byte was taken,
// and any other count would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// tests/fakes/redirect_servers.py: a plain and a TLS server, with the TLS server's own certificate.
class TransferPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString script = QStringLiteral(VORNEL_TEST_FAKES_DIR "/redirect_servers.py");
        server_.start("/usr/bin/python3", {script});
        ASSERT_TRUE(server_.waitForStarted(10000));
        // Waits, up to 20 seconds at a time, until a whole line has arrived.
        while (!server_.canReadLine())
            ASSERT_TRUE(server_.waitForReadyRead(20000)) << server_.readAllStandardError().toStdString();
        const QString line = QString::fromUtf8(server_.readLine().trimmed());
        const QStringList fields = line.split(' ');
        // The line holds the plain port, the TLS port and the certificate path, separated by
        // spaces.
        ASSERT_EQ(fields.size(), 3) << line.toStdString() << server_.readAllStandardError().toStdString();
        plain_ = QString("http://127.0.0.1:%1").arg(fields[0]).toStdString();
        secure_ = QString("https://127.0.0.1:%1").arg(fields[1]).toStdString();
        certificate_ = fields[2].toStdString();
    }
    void TearDown() override {
        server_.closeWriteChannel();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

    struct Outcome {
        CURLcode code = CURLE_FAILED_INIT;
        std::string body;
        bool refusedDowngrade = false;
    };
    // One download under the policy, trusting the fake's certificate as the only extra.
    Outcome Fetch(const std::string& url) {
        Outcome out;
        // The deleter runs curl_easy_cleanup on every return path, including the early one.
        std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
        vornel::http::TransferPolicy policy;
        // A refused URL returns with code CURLE_FAILED_INIT and an empty body.
        if (!policy.Apply(curl.get(), url, vornel::http::TransferKind::Download))
            return out;
        // This is set after Apply, so it overrides the authority file for this handle only and
        // trusts the fake's certificate.
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO, certificate_.c_str());
        // A status of 400 or above becomes an error code instead of a body.
        curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &out.body);
        out.code = curl_easy_perform(curl.get());
        out.refusedDowngrade = policy.RefusedDowngrade();
        return out;
    }
    // stoi throws if the /hits body is not a number, which fails the test.
    int DowngradedRequests() { return std::stoi(Fetch(plain_ + "/hits").body); }

    QProcess server_;
    std::string plain_, secure_, certificate_;
};

} // namespace

TEST_F(TransferPolicyTest, UpgradeToHttpsIsFollowedAndDowngradeNeverLeaves) {
    const std::string body = ExpectedBody().toStdString();
    Outcome secure = Fetch(secure_ + "/file.bin");
    EXPECT_EQ(secure.code, CURLE_OK);
    EXPECT_EQ(secure.body, body);

    Outcome upgraded = Fetch(plain_ + "/to-https");
    EXPECT_EQ(upgraded.code, CURLE_OK);
    EXPECT_EQ(upgraded.body, body);

    // An https link redirected to http, directly or after starting on http: the plain request is
    // never sent and nothing is received.
    for (const std::string& url : {secure_ + "/down", plain_ + "/up-then-down"}) {
        Outcome down = Fetch(url);
        EXPECT_NE(down.code, CURLE_OK) << url;
        EXPECT_TRUE(down.body.empty()) << url;
    }
    // The policy records that it refused the downgrade.
    EXPECT_TRUE(Fetch(plain_ + "/up-then-down").refusedDowngrade);
    // The plain server counted no requests that arrived by a downgrade.
    EXPECT_EQ(DowngradedRequests(), 0);
}

TEST_F(TransferPolicyTest, OnlyHttpAndHttpsAreTakenAndCertificatesAreChecked) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    vornel::http::TransferPolicy policy;
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "", "gopher://x"})
        EXPECT_FALSE(policy.Apply(curl.get(), url, vornel::http::TransferKind::Download)) << url;
    // The player's own downloads trust only the system's authorities, so the fake's certificate fails.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // DownloadToFile does not trust the fake's certificate, so the TLS check fails and no file is
    // left.
    EXPECT_FALSE(DownloadToFile(QString::fromStdString(secure_ + "/file.bin"), dir.filePath("f.bin")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
