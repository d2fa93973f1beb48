/*
 * Runs the engine on network input that FakeStreamServer serves from a temporary folder at a fixed
 * byte rate. It covers a download that grows and a seek that waits for its bytes, a live stream
 * with ICY tags, redirects and failed opens, an open stalled by the server and ended by its abort
 * flag, and an open's abort callback not being called after the open returns. The modules, folder
 * and server are made once and shared, and each test gets a fresh unit.
 */
#include "engine/engine_test_support.h"
#include "fakes/stream_server.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace enginetest;

namespace {

// At this rate the 10 s WAV, 1764000 bytes, takes about 4.4 s to arrive.
constexpr int kBytesPerSecond = 400000;

class EngineStreams : public testing::Test {
protected:
    static void SetUpTestSuite() {
        modules_ = new TEngineModules();
        QString error;
        ASSERT_TRUE(modules_->EngineLoad(EngineModulesFolder(), &error)) << error.toStdString();
        dir_ = new QTemporaryDir();
        // Ten seconds of 16-bit stereo: 1.76 MB, four and a half seconds to download.
        ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=440:d=10"),
                                   dir_->filePath(QStringLiteral("long.wav")),
                                   {QStringLiteral("-ac"), QStringLiteral("2")}));
        ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=440:d=3"),
                                   dir_->filePath(QStringLiteral("radio.mp3")),
                                   {QStringLiteral("-ac"), QStringLiteral("2")}));
        server_ = new FakeStreamServer(dir_->path(), kBytesPerSecond);
        ASSERT_TRUE(server_->Running());
    }
    // The server goes before the folder it serves, then the modules.
    static void TearDownTestSuite() {
        delete server_;
        delete dir_;
        delete modules_;
    }
    void SetUp() override {
        unit_ = std::make_unique<TEngineUnit>(*modules_);
        core_ = modules_->Core();
    }

    static TEngineModules* modules_;
    static QTemporaryDir* dir_;
    static FakeStreamServer* server_;
    std::unique_ptr<TEngineUnit> unit_;
    const VornelEngineCoreApi* core_ = nullptr;
};

TEngineModules* EngineStreams::modules_ = nullptr;
QTemporaryDir* EngineStreams::dir_ = nullptr;
FakeStreamServer* EngineStreams::server_ = nullptr;

TEST_F(EngineStreams, DownloadedCountGrowsAndASeekPastItWaitsForTheBytes) {
    ASSERT_TRUE(unit_->EngineOpen(server_->Url(QStringLiteral("file/long.wav"))));
    EXPECT_TRUE(unit_->IsUrlChannel());
    EXPECT_EQ(unit_->EngineLength(), 10);
    const qint64 total = unit_->EngineFileSize();
    EXPECT_GT(total, 1700000);
    const qint64 early = unit_->EngineLoaded();
    qint64 later = early;
    // early is read just after the open, so growth proves the download continues in the
    // background.
    EXPECT_TRUE(WaitUntil([&] { return (later = unit_->EngineLoaded()) > early; }));
    EXPECT_LT(later, total);

    QElapsedTimer timer;
    timer.start();
    // 9 s is 9 * 44100 * 4 = 1587600 bytes of 16-bit stereo, about 4 s at 400000 bytes a second.
    // EngineSeek blocks until those bytes are loaded.
    unit_->EngineSeek(9); // about 1.59 MB in: not downloaded yet
    const qint64 waited = timer.elapsed();
    EXPECT_GE(unit_->EngineLoaded(), qint64(9 * 44100 * 4));
    EXPECT_GT(waited, 1000);
    EXPECT_EQ(unit_->EnginePosition(), 9);
}

TEST_F(EngineStreams, LiveStreamOfUnknownLengthPlaysAndReadsIcyTitle) {
    ASSERT_TRUE(unit_->EngineInit(1, 44100));
    ASSERT_TRUE(unit_->EngineOpen(server_->Url(QStringLiteral("live/radio.mp3"))));
    // A stream of unknown length reports 0 for both length and bit rate.
    EXPECT_EQ(unit_->EngineLength(), 0);
    EXPECT_EQ(unit_->EngineBitRate(), 0);
    unit_->EnginePlay();
    EXPECT_TRUE(WaitUntil([&] { return unit_->EnginePosition() >= 1; }));
    EXPECT_FALSE(unit_->EngineAtEnd());
    const TBaseInfo info = unit_->EngineStreamInfo(true, server_->Url(QStringLiteral("live/radio.mp3")));
    // The ICY title shows as "artist- title".
    EXPECT_EQ(info.Name, QStringLiteral("Band- Song"));
    char genre[64];
    core_->tag_read(unit_->CurrentChannel(), "GNRE", genre, sizeof genre);
    EXPECT_STREQ(genre, "Rock");
}

TEST_F(EngineStreams, RedirectIsFollowedAndFailuresFailCleanly) {
    const TBaseInfo redirected = unit_->EngineFileInfo(server_->Url(QStringLiteral("redirect/radio.mp3")));
    // The redirect's target is the 3 s MP3.
    EXPECT_EQ(redirected.Time, 3);
    // No stream tags: the name comes from the link's last part.
    EXPECT_EQ(redirected.Name, QStringLiteral("Неизвестный артист - radio"));

    // A path the server does not serve.
    EXPECT_FALSE(unit_->EngineOpen(server_->Url(QStringLiteral("nothing-here.mp3"))));
    EXPECT_FALSE(unit_->HasChannel());
    // Port 9 on the local host is used for both schemes, so neither open succeeds.
    EXPECT_FALSE(unit_->EngineOpen(QStringLiteral("http://127.0.0.1:9/dead.mp3")));
    EXPECT_FALSE(unit_->EngineOpen(QStringLiteral("https://127.0.0.1:9/dead.mp3")));
}

TEST_F(EngineStreams, StalledServerBlocksOnlyTheOpeningThreadAndAbortEndsIt) {
    std::atomic<bool> abort{false};
    std::atomic<bool> result{true};
    std::atomic<bool> done{false};
    // The open runs on its own thread with the abort flag, as an interface would hand off a slow
    // open.
    std::thread opener([&] {
        result = unit_->EngineOpen(server_->Url(QStringLiteral("stall")), &abort);
        done = true;
    });
    QThread::msleep(500); // lets the opener reach the stalled server; nothing below depends on it
    // The interface thread's calls go on meanwhile.
    QElapsedTimer timer;
    timer.start();
    unit_->EngineSetVolume(40, false);
    unit_->EngineSetBand(3, 20);
    EXPECT_EQ(unit_->EnginePosition(), 0);
    // Each call must answer within 200 ms while the opener stays blocked.
    EXPECT_LT(timer.elapsed(), 200);
    EXPECT_FALSE(done);
    abort = true;
    timer.restart();
    opener.join();
    // Setting the flag must end the open within 3 s, with a failed result and no channel left.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(result);
    EXPECT_FALSE(unit_->HasChannel());
}

} // namespace

// An open's abort check belongs to the caller's open: once the open has returned the caller may free
// what the check reads, so the channel must never ask it again, neither while a stream downloads
// nor while a file or a stream decodes.
TEST_F(EngineStreams, TheOpensAbortCheckIsNeverAskedAfterTheOpenReturns) {
    struct Check {
        std::atomic<bool> opened{false};
        std::atomic<int> askedAfter{0};
        // Counts only the calls made after opened is set, and always answers 0.
        static int Ask(void* self) {
            auto* check = static_cast<Check*>(self);
            if (check->opened)
                ++check->askedAfter;
            return 0;
        }
    };
    ASSERT_TRUE(unit_->EngineInit(1, 44100));
    const QByteArray file = QFile::encodeName(dir_->filePath(QStringLiteral("long.wav")));
    const QByteArray url = server_->Url(QStringLiteral("file/long.wav")).toUtf8();
    for (const bool isUrl : {false, true}) {
        SCOPED_TRACE(isUrl ? "stream" : "file");
        Check check;
        VornelChannel* channel =
            isUrl ? core_->stream_create_url(unit_->Engine(), url.constData(), 0, &Check::Ask, &check)
                  : core_->stream_create_file(unit_->Engine(), file.constData(), 0, &Check::Ask, &check);
        ASSERT_NE(channel, nullptr);
        // Set as soon as the open returns, so any later call counts.
        check.opened = true;
        ASSERT_TRUE(core_->channel_play(channel));
        // Playback, a seek to 5 s and the free all happen after the open, and none of them may
        // call the check.
        QThread::msleep(1500); // decoding and, for the stream, downloading go on meanwhile
        core_->channel_set_position(channel, core_->seconds_to_bytes(channel, 5));
        QThread::msleep(300);
        core_->channel_free(channel);
        EXPECT_EQ(check.askedAfter, 0);
    }
}
