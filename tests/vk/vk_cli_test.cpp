/*
 * Runs the vornelctl binary as a child process against a fake VK server and checks its vk and
 * vk-login commands by exit code, output and the settings file it leaves behind. Each test gets a
 * fresh fake and a temporary folder passed as VORNEL_HOME, so a settings file written in one step
 * is seen by later runs in the same test but not by other tests. Run feeds optional standard
 * input, closes it, and waits up to a minute for the process to end.
 */
#include "fakes/vk_fake_server.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Result of one command run; exitCode stays -1 when the process did not finish in time.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// vornelctl against the fake, with its own settings folder.
class VkCliTest : public ::testing::Test {
protected:
    // Both asserts stop the test before any Run, since without a listening fake or a usable folder
    // every later expectation would fail for an unrelated reason.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fake.Start(&error)) << error;
        ASSERT_TRUE(home.isValid());
    }

    CliRun Run(const QStringList& args, const QByteArray& input = {}) {
        // The binary folder comes from VORNEL_BIN_DIR when it is set and non-empty, otherwise from
        // the compile-time VORNEL_TEST_BIN_DIR.
        const char* bin = std::getenv("VORNEL_BIN_DIR");
        QProcess process;
        // Starts from the whole parent environment and overrides only the settings folder and the
        // fake's API and OAuth endpoints.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORNEL_HOME", home.path());
        env.insert("VORNEL_VK_API", QString::fromStdString(fake.ApiUrl()));
        env.insert("VORNEL_VK_OAUTH", QString::fromStdString(fake.OAuthUrl()));
        process.setProcessEnvironment(env);
        process.start(QString::fromUtf8(bin && *bin ? bin : VORNEL_TEST_BIN_DIR) + "/vornelctl", args);
        process.write(input);
        // Closing stdin after writing lets a command that reads a line, such as the vk-login
        // password, see end of input instead of waiting until the timeout.
        process.closeWriteChannel();
        CliRun run;
        // On timeout the run is returned with exitCode -1 and empty output, which fails any
        // exit-code expectation.
        if (!process.waitForFinished(60000))
            return run;
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    VkFakeServer fake;
    QTemporaryDir home;
};

} // namespace

TEST_F(VkCliTest, VkCallsOneMethodWithTheSavedToken) {
    // With no settings file yet, the call must fail with exit code 1 and a not-signed-in message.
    CliRun unsigned_ = Run({"vk", "users.get", "uid=5678"});
    EXPECT_EQ(unsigned_.exitCode, 1);
    EXPECT_TRUE(unsigned_.err.startsWith("vornelctl: not signed in")) << unsigned_.err.toStdString();

    // Registers saved-token with the fake as user 1234's token, then writes a settings file
    // holding it so the next run counts as signed in.
    ASSERT_TRUE(fake.Setup({{"tokens", {{"saved-token", 1234}}}}));
    QFile settings(home.filePath("netvora.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"Login": "ann@example.com", "AccessToken": "saved-token", "UserId": "1234"})");
    settings.close();

    CliRun call = Run({"vk", "users.get", "uid=5678"});
    EXPECT_EQ(call.exitCode, 0) << call.err.toStdString();
    EXPECT_TRUE(call.out.contains("\"first_name\": \"Bob\"")) << call.out.toStdString();
    auto calls = fake.MethodRequests("users.get");
    ASSERT_EQ(calls.size(), 2u); // the token check, then the call
    // The body is the given parameter followed by access_token and then v, in that order.
    EXPECT_EQ(calls[1]["body"], "uid=5678&access_token=saved-token&v=3.0");

    // A method name holding path characters, and no method at all, both give exit code 1.
    EXPECT_EQ(Run({"vk", "../token"}).exitCode, 1);
    EXPECT_EQ(Run({"vk"}).exitCode, 1);
}

TEST_F(VkCliTest, VkLoginReadsThePasswordAndStoresOnlyTheToken) {
    // A command missing from the table is the fault this test guards against, not a reason to skip.
    ASSERT_TRUE(Run({"--help"}).out.contains("vk-login")) << "vk-login is not in vornelctl's command table";
    // The password arrives on stdin with a trailing newline; a wrong one must give exactly this
    // one-line error.
    CliRun wrong = Run({"vk-login", "ann@example.com"}, "nope\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "vornelctl: wrong login or password\n");

    CliRun right = Run({"vk-login", "ann@example.com"}, "s3cret pass\n");
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_EQ(right.out, "signed in as VK user 1234\n");
    // The password must appear in neither output stream nor the settings file; only the fake's
    // issued token, beginning token-1234-, is stored.
    EXPECT_FALSE(right.out.contains("s3cret") || right.err.contains("s3cret"));
    QFile settings(home.filePath("netvora.json"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    EXPECT_TRUE(saved.contains("token-1234-"));
    EXPECT_FALSE(saved.contains("s3cret"));
    // The settings file must carry no read permission for group or others.
    EXPECT_EQ(settings.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}
