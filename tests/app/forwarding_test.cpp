/*
 * Tests how a later process forwards its arguments to a running instance over a local socket. Each
 * fixture test gets its own temporary folder and a server name derived from it. Serve listens on
 * that name and collects received names and commands into got_. RunClient starts the
 * forward_client program and turns this process's event loop so the server can read while the
 * client runs. Other tests cover message building, one lock per folder, oversized input and the
 * code-list round trip.
 */
#include "app/forwarding.h"
#include "app/instance/forward_server.h"
#include "core/code_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString ClientPath() {
    // The client binary must be built into the same folder as this test executable.
    return QCoreApplication::applicationDirPath() + "/forward_client";
}

struct Received {
    QStringList names;
    QList<ForwardCommand> commands;
};

// Runs the client process while this process serves its socket.
int RunClient(const QStringList& args, int timeoutMs = 15000) {
    QProcess client;
    client.start(ClientPath(), args);
    QElapsedTimer timer;
    timer.start();
    // Event processing and short waits alternate. A plain blocking waitForFinished would starve
    // the server living in this process, and the client would never get its answer.
    while (client.state() != QProcess::NotRunning && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        client.waitForFinished(5);
    }
    // A crash gives -1. Otherwise the client's own exit code is returned.
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

// An instance folder of its own for each test; Serve() plays the running instance on its socket.
class Forwarding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Deriving the name from the folder keeps tests from meeting each other's server.
        name_ = InstanceServerName(dir_.path());
    }
    void Serve() {
        ASSERT_TRUE(server_.Listen(name_));
        QObject::connect(&server_, &ForwardServer::NameReceived,
                         [this](const QString& n) { got_.names << n; });
        QObject::connect(&server_, &ForwardServer::CommandReceived,
                         [this](ForwardCommand c) { got_.commands << c; });
    }

    QTemporaryDir dir_;
    QString name_;
    Received got_; // outlives the server that fills it
    // Members are destroyed in reverse order, so keeping server_ after got_ destroys the server
    // first.
    ForwardServer server_;
};

TEST_F(Forwarding, ThreeNamesArriveInOrderThenActivation) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    // The names include a space, Cyrillic and CJK text, which checks that encoding and ordering
    // survive the trip.
    const QStringList names{"/music/a b.mp3", QString::fromUtf8("/музыка/Ж.ogg"),
                            QString::fromUtf8("/音楽/歌.flac")};
    EXPECT_EQ(RunClient(QStringList{name_} + names), 0);
    EXPECT_EQ(got_.names, names);
    // The client sent no option, yet one Activate follows the names.
    EXPECT_EQ(got_.commands, QList<ForwardCommand>{ForwardCommand::Activate});
}

TEST(ForwardMessages, RelativeNamesLeaveAbsoluteFromTheSendersFolderLinksAndAbsoluteNamesAsGiven) {
    ForwardRequest request;
    request.names = {"music/a.mp3", "../b.flac", "/abs/c.ogg", "http://radio.example/live"};
    const QList<QByteArray> messages = BuildForwardMessages(request);
    // Four names give five messages. Only the first four are decoded here, one per name in order.
    ASSERT_EQ(messages.size(), 5);
    const QDir here = QDir::current();
    EXPECT_EQ(DecodeCodeList(messages[0]), here.absoluteFilePath("music/a.mp3"));
    // cleanPath folds the "..". For example, from /home/u the name ../b.flac becomes /home/b.flac.
    EXPECT_EQ(DecodeCodeList(messages[1]), QDir::cleanPath(here.absoluteFilePath("../b.flac")));
    EXPECT_EQ(DecodeCodeList(messages[2]), "/abs/c.ogg");
    EXPECT_EQ(DecodeCodeList(messages[3]), "http://radio.example/live");
}

TEST_F(Forwarding, ControlOptionsSendTheirCommandOnly) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    EXPECT_EQ(RunClient({name_, "--next"}), 0);
    EXPECT_EQ(RunClient({name_, "--play-pause"}), 0);
    EXPECT_TRUE(got_.names.isEmpty());
    // Each option sends only its own command, with no Activate and no names.
    EXPECT_EQ(got_.commands, (QList<ForwardCommand>{ForwardCommand::Next, ForwardCommand::PlayPause}));
    // "--" ends the options, so "--stop" after it is taken as a name.
    const ForwardRequest r = ParseForwardArguments({"--", "--stop"});
    EXPECT_EQ(r.names, QStringList{"--stop"});
}

TEST_F(Forwarding, NoRunningInstanceEndsAfterAboutTwoSeconds) {
    QElapsedTimer timer;
    timer.start();
    // With nothing listening, the client gives up with exit code 1 after roughly two seconds.
    EXPECT_EQ(RunClient({name_, "/music/x.mp3"}), 1);
    EXPECT_GE(timer.elapsed(), 1800);
    EXPECT_LT(timer.elapsed(), 6000);
}

TEST_F(Forwarding, OnlyOneInstancePerFolder) {
    QTemporaryDir a, b;
    InstanceLock first(a.path());
    EXPECT_TRUE(first.TryAcquire());
    InstanceLock second(a.path());
    EXPECT_FALSE(second.TryAcquire());
    InstanceLock other(b.path());
    EXPECT_TRUE(other.TryAcquire());
    // Different folders also get different server names.
    EXPECT_NE(InstanceServerName(a.path()), InstanceServerName(b.path()));
}

TEST_F(Forwarding, OversizedMessageDropsTheClientAndKeepsServing) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    QLocalSocket flood;
    flood.connectToServer(name_);
    ASSERT_TRUE(flood.waitForConnected(2000));
    // Each chunk is 64 KiB, and up to 64 of them (4 MiB) are written until the server drops the
    // connection.
    const QByteArray chunk(64 * 1024, '7');
    bool dropped = false;
    for (int i = 0; i < 64 && !dropped; ++i) {
        flood.write(chunk);
        flood.waitForBytesWritten(100);
        QCoreApplication::processEvents();
        dropped = flood.state() != QLocalSocket::ConnectedState;
    }
    // The server may close late, so this waits up to 50 turns of 20 ms for the disconnect.
    for (int i = 0; i < 50 && !dropped; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        flood.waitForDisconnected(20);
        dropped = flood.state() != QLocalSocket::ConnectedState;
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(got_.names.isEmpty());
    // A normal client connecting after the flood is still served.
    EXPECT_EQ(RunClient({name_, "/music/after.mp3"}), 0);
    EXPECT_EQ(got_.names, QStringList{"/music/after.mp3"});
}

TEST_F(Forwarding, CodeListSurvivesEveryText) {
    // The texts are empty, ASCII, and a mix that includes a character outside the Basic
    // Multilingual Plane.
    for (const QString& text : {QString(), QStringLiteral("ab"), QString::fromUtf8("Ж漢😀")})
        EXPECT_EQ(DecodeCodeList(EncodeCodeList(text)), text);
}

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before any test runs, for event processing and
    // applicationDirPath.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
