#include "support/playback_fakes.h"
#include "desktop/mpris_service.h"
#include "playback/playback_controller.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs dbus-send as another client of the session bus while this process keeps serving.
QString DbusSend(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("dbus-send"), QStringList{"--session", "--print-reply", "--reply-timeout=5000"} + args);
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString GetProperty(const QString& name) {
    return DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
                     "org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                     "string:" + name});
}

void Call(const QString& method) {
    DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
              "org.mpris.MediaPlayer2.Player." + method});
}

TEST(Mpris, MediaKeysDriveThePlayerAndMetadataDescribesTheTrack) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    FakeEngine engine;
    FakeOpener opener;
    FakeView view;
    FakeList list(2);
    list.tracks[0].Name = QStringLiteral("Artist- Song");
    PlaybackController controller(engine, opener, view);
    controller.SetFollowedList(&list);
    list.play = [&](PTrackData item) { controller.Open2Play(item, 0, false); };
    MprisService service(controller, {[&] { return list.Item(list.played); }, {}, {}});
    ASSERT_TRUE(service.Register());

    EXPECT_TRUE(GetProperty("PlaybackStatus").contains("\"Stopped\""));
    Call("PlayPause");
    ASSERT_EQ(opener.started.size(), 1u);
    controller.OpenCompleted(OpenResult{true, {}, {}});
    EXPECT_TRUE(GetProperty("PlaybackStatus").contains("\"Playing\""));
    const QString metadata = GetProperty("Metadata");
    EXPECT_TRUE(metadata.contains("\"Song\"")) << metadata.toStdString();
    EXPECT_TRUE(metadata.contains("\"Artist\""));
    EXPECT_TRUE(metadata.contains("205000000"));
    Call("Pause");
    EXPECT_EQ(controller.Status(), TplayerStatus::Pause);
    Call("Next");
    EXPECT_EQ(opener.started.back()->Name, "t1");
    controller.OpenCompleted(OpenResult{true, {}, {}});
    DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
              "org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:Volume",
              "variant:double:0.25"});
    EXPECT_EQ(controller.Volume(), 25);
    Call("Stop");
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
}

TEST(Mpris, DisplayNameSplitsIntoArtistAndTitle) {
    QString artist, title;
    MprisService::SplitDisplayName(QStringLiteral("Кино- Группа крови"), artist, title);
    EXPECT_EQ(artist, QString::fromUtf8("Кино"));
    EXPECT_EQ(title, QString::fromUtf8("Группа крови"));
    MprisService::SplitDisplayName(QStringLiteral("track01"), artist, title);
    EXPECT_TRUE(artist.isEmpty());
    EXPECT_EQ(title, "track01");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
