/*
 * Tests MprisService by registering it on the session bus and talking to it through dbus-send
 * child processes, as any other MPRIS client would. Each test builds a PlaybackController on
 * fakes, hands the service hooks that read the fake list, and finishes every open the fake opener
 * started by calling OpenCompleted by hand. Replies are matched as substrings of dbus-send's
 * printed output, and SignalLog listens on the bus for the signals the service emits. A test skips
 * when there is no session bus, or when ffmpeg cannot build the tagged fixture.
 */
#include "desktop/mpris_service.h"
#include "playback/playback_controller.h"
#include "support/playback_fakes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs dbus-send as another client of the session bus while this process keeps serving.
QString DbusSend(const QStringList& args) {
    // The service lives in this process, so a blocking wait on the child would leave its call
    // unanswered until the reply timeout runs out.
    QProcess process;
    process.start(QStringLiteral("dbus-send"),
                  QStringList{"--session", "--print-reply", "--reply-timeout=5000"} + args);
    QElapsedTimer timer;
    timer.start();
    // Pumps events so the service can answer, with a 10 s limit; on failure or timeout the output
    // is empty and the caller's check fails.
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A short wait lets the loop notice the child's exit without spinning.
        process.waitForFinished(5);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads a property of the Player interface through org.freedesktop.DBus.Properties.Get.
QString GetProperty(const QString& name) {
    return DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
                     "org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                     "string:" + name});
}

void Call(const QString& method, const QStringList& args = {}) {
    DbusSend(QStringList{"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
                         "org.mpris.MediaPlayer2.Player." + method} +
             args);
}

// The variant is written the way dbus-send expects, as type and value, for example "double:0.25"
// or "string:Track".
void SetProperty(const QString& name, const QString& variant) {
    DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
              "org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:" + name,
              "variant:" + variant});
}

// Same as GetProperty, but on the root org.mpris.MediaPlayer2 interface, where SupportedUriSchemes
// and SupportedMimeTypes live.
QString GetRootProperty(const QString& name) {
    return DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
                     "org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2",
                     "string:" + name});
}

// The player's signals as another client of the bus hears them.
class SignalLog : public QObject {
    Q_OBJECT
public:
    SignalLog() {
        // An empty service name matches any sender, so the signals of the service registered in
        // this process arrive here through the bus.
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect({}, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", "Seeked", this,
                    SLOT(Seeked(qlonglong)));
        // The slot signature has to match the signal's arguments (interface name, changed map,
        // invalidated list), or Qt does not connect it.
        bus.connect({}, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "PropertiesChanged",
                    this, SLOT(Changed(QString, QVariantMap, QStringList)));
    }
    // Lets the bus deliver what was sent so far.
    void Settle() {
        // Signals arrive asynchronously with nothing to wait for, so Settle simply processes
        // events for a fixed 300 ms.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QList<qlonglong> seeked;
    // The union of every PropertiesChanged map seen so far, in which later values overwrite
    // earlier ones; tests clear it before the step they check.
    QVariantMap changed;

public slots:
    void Seeked(qlonglong position) { seeked.append(position); }
    void Changed(const QString&, const QVariantMap& properties, const QStringList&) {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            changed.insert(it.key(), it.value());
    }
};

// A short MP3 whose tags another program wrote: album, album artist, track and a cover picture.
bool MakeTaggedMp3(const QString& folder, QString* path) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    // No ffmpeg on PATH makes the test skip instead of fail.
    if (ffmpeg.isEmpty())
        return false;
    *path = folder + "/tagged.mp3";
    QProcess process;
    // First step: a single 8x8 red frame saved as the cover PNG.
    process.start(ffmpeg, {"-v", "quiet", "-f", "lavfi", "-i", "color=c=red:s=8x8", "-frames:v", "1",
                           folder + "/cover.png"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    // Second step: 0.3 s of sine audio with the PNG copied in as an attached picture, and ID3v2.3
    // tags for album, album artist and track 5 of 9.
    process.start(ffmpeg, {"-v",
                           "quiet",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=d=0.3",
                           "-i",
                           folder + "/cover.png",
                           "-map",
                           "0:a",
                           "-map",
                           "1:v",
                           "-c:v",
                           "copy",
                           "-disposition:v:0",
                           "attached_pic",
                           "-id3v2_version",
                           "3",
                           "-metadata",
                           "album=Night Album",
                           "-metadata",
                           "album_artist=The Band",
                           "-metadata",
                           "track=5/9",
                           *path});
    return process.waitForFinished(60000) && process.exitCode() == 0;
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
    // The fake list's play request goes to Open2Play, so PlayPause from Stopped starts an open
    // through the fake opener.
    list.play = [&](PTrackData item) { controller.Open2Play(item, 0, false); };
    // Only the currentTrack hook is given; the other hooks stay empty.
    MprisService service(controller, {[&] { return list.Item(list.played); }, {}, {}, {}, {}, {}});
    ASSERT_TRUE(service.Register());

    EXPECT_TRUE(GetProperty("PlaybackStatus").contains("\"Stopped\""));
    Call("PlayPause");
    ASSERT_EQ(opener.started.size(), 1u);
    // Play only counts as started once the open reports success.
    controller.OpenCompleted(OpenResult{true, {}, {}});
    EXPECT_TRUE(GetProperty("PlaybackStatus").contains("\"Playing\""));
    const QString metadata = GetProperty("Metadata");
    EXPECT_TRUE(metadata.contains("\"Song\"")) << metadata.toStdString();
    EXPECT_TRUE(metadata.contains("\"Artist\""));
    EXPECT_TRUE(metadata.contains("205000000"));
    Call("Pause");
    EXPECT_EQ(controller.Status(), TplayerStatus::Pause);
    Call("Next");
    // Next moves to the second track of the fake list, whose name is t1.
    EXPECT_EQ(opener.started.back()->Name, "t1");
    controller.OpenCompleted(OpenResult{true, {}, {}});
    DbusSend({"--dest=org.mpris.MediaPlayer2.vornel", "/org/mpris/MediaPlayer2",
              "org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:Volume",
              "variant:double:0.25"});
    // MPRIS volume 0.25 lands as 25 on the controller's volume scale.
    EXPECT_EQ(controller.Volume(), 25);
    Call("Stop");
    EXPECT_EQ(controller.Status(), TplayerStatus::Stop);
}

TEST(Mpris, LoopAndShuffleFollowThePlayOrderBothWays) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    FakeEngine engine;
    FakeOpener opener;
    FakeView view;
    FakeList list(3);
    PlaybackController controller(engine, opener, view);
    controller.SetFollowedList(&list);
    // The order and setOrder hooks are backed by this local, so the test sees exactly what the
    // service writes.
    MprisService::PlayOrder order;
    MprisService::Hooks hooks;
    hooks.currentTrack = [&] { return list.Item(list.played); };
    hooks.order = [&] { return order; };
    hooks.setOrder = [&](const MprisService::PlayOrder& wanted) { order = wanted; };
    MprisService service(controller, hooks);
    ASSERT_TRUE(service.Register());
    SignalLog log;

    const struct {
        const char* loop;
        bool repeatOne, repeatAll;
    } loops[] = {
        {"Track", true, false}, {"Playlist", false, true}, {"None", false, false}, {"Track", true, false}};
    for (const auto& c : loops) {
        SetProperty("LoopStatus", QStringLiteral("string:") + c.loop);
        EXPECT_EQ(order.repeatOne, c.repeatOne) << c.loop;
        EXPECT_EQ(order.repeatAll, c.repeatAll) << c.loop;
        EXPECT_TRUE(GetProperty("LoopStatus").contains(QStringLiteral("\"%1\"").arg(c.loop))) << c.loop;
    }
    SetProperty("LoopStatus", "string:Sometimes"); // not an MPRIS value: nothing changes
    EXPECT_TRUE(order.repeatOne);
    SetProperty("Shuffle", "boolean:true");
    EXPECT_TRUE(order.random);
    EXPECT_TRUE(GetProperty("Shuffle").contains("boolean true"));

    // Toggled in a window: clients are told.
    log.Settle();
    // Clears what the earlier Set calls signalled, so only OrderChanged's signal is checked.
    log.changed.clear();
    order = {false, true, false};
    // The order changed outside D-Bus; OrderChanged makes the service announce LoopStatus and
    // Shuffle again.
    service.OrderChanged();
    log.Settle();
    EXPECT_EQ(log.changed.value("LoopStatus").toString(), "Playlist");
    EXPECT_EQ(log.changed.value("Shuffle"), QVariant(false));
    EXPECT_TRUE(GetProperty("LoopStatus").contains("\"Playlist\""));

    // Next and previous wrap around the list as the buttons do; an empty list has neither.
    EXPECT_TRUE(GetProperty("CanGoNext").contains("boolean true"));
    EXPECT_TRUE(GetProperty("CanGoPrevious").contains("boolean true"));
    // CanGoNext and CanGoPrevious are worked out from the list on each read, so emptying it shows
    // at once.
    list.tracks.clear();
    EXPECT_TRUE(GetProperty("CanGoNext").contains("boolean false"));
    EXPECT_TRUE(GetProperty("CanGoPrevious").contains("boolean false"));
}

TEST(Mpris, MetadataCarriesTheTagsAndTheCoverAndSeeksAreSignalled) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    QTemporaryDir dir;
    QString file;
    if (!MakeTaggedMp3(dir.path(), &file))
        GTEST_SKIP() << "ffmpeg could not make the fixture";
    FakeEngine engine;
    FakeOpener opener;
    FakeView view;
    FakeList list(2);
    list.tracks[0].Name = QStringLiteral("Band- Song");
    list.tracks[0].filename = file;
    PlaybackController controller(engine, opener, view);
    controller.SetFollowedList(&list);
    list.play = [&](PTrackData item) { controller.Open2Play(item, 0, false); };
    const QString covers = dir.path() + "/covers";
    {
        MprisService::Hooks hooks;
        hooks.currentTrack = [&] { return list.Item(list.played); };
        hooks.coverFolder = covers;
        MprisService service(controller, hooks);
        ASSERT_TRUE(service.Register());
        SignalLog log;

        const QString schemes = GetRootProperty("SupportedUriSchemes");
        for (const char* scheme : {"\"file\"", "\"http\"", "\"https\""})
            EXPECT_TRUE(schemes.contains(scheme)) << schemes.toStdString();
        const QString mimeTypes = GetRootProperty("SupportedMimeTypes");
        for (const char* type : {"audio/mpeg", "audio/flac", "audio/midi", "audio/x-mod", "audio/x-ape",
                                 "application/x-vornel-playlist", "audio/x-mpegurl"})
            EXPECT_TRUE(mimeTypes.contains(type)) << type;

        Call("PlayPause");
        ASSERT_EQ(opener.started.size(), 1u);
        controller.OpenCompleted(OpenResult{true, {}, {}});
        const QString metadata = GetProperty("Metadata");
        EXPECT_TRUE(metadata.contains("\"Night Album\"")) << metadata.toStdString();
        EXPECT_TRUE(metadata.contains("\"The Band\""));
        EXPECT_TRUE(metadata.contains("xesam:trackNumber")) << metadata.toStdString();
        EXPECT_TRUE(metadata.contains("int32 5"));
        EXPECT_TRUE(metadata.contains("\"file://" + file + "\""));
        // The cached cover's file name is not predictable, so it is read back from the folder;
        // exactly one file is expected.
        const QStringList cached = QDir(covers).entryList(QDir::Files);
        ASSERT_EQ(cached.size(), 1);
        EXPECT_TRUE(metadata.contains("file://" + covers + "/" + cached.first())) << metadata.toStdString();

        log.Settle();
        // MPRIS positions are in microseconds; Seek takes an offset, SetPosition an absolute
        // position for a track id, and each makes one Seeked signal.
        Call("Seek", {"int64:3000000"});
        Call("SetPosition", {"objpath:/org/vornel/track/1", "int64:100000000"});
        log.Settle();
        EXPECT_EQ(log.seeked, (QList<qlonglong>{3000000, 100000000}));

        // The next track has no cover: the file of the last one goes.
        Call("Next");
        controller.OpenCompleted(OpenResult{true, {}, {}});
        EXPECT_FALSE(GetProperty("Metadata").contains("mpris:artUrl"));
        EXPECT_TRUE(QDir(covers).entryList(QDir::Files).isEmpty());
        Call("Previous");
        controller.OpenCompleted(OpenResult{true, {}, {}});
        EXPECT_EQ(QDir(covers).entryList(QDir::Files).size(), 1);
    }
    // Once the service is gone, no cached cover remains.
    EXPECT_TRUE(QDir(covers).entryList(QDir::Files).isEmpty());
}

TEST(Mpris, DisplayNameSplitsIntoArtistAndTitle) {
    QString artist, title;
    // The display name splits at "- ": "Кино- Группа крови" gives artist "Кино" and title "Группа
    // крови"; with no separator the artist is empty and the whole name is the title.
    MprisService::SplitDisplayName(QStringLiteral("Кино- Группа крови"), artist, title);
    EXPECT_EQ(artist, QString::fromUtf8("Кино"));
    EXPECT_EQ(title, QString::fromUtf8("Группа крови"));
    MprisService::SplitDisplayName(QStringLiteral("track01"), artist, title);
    EXPECT_TRUE(artist.isEmpty());
    EXPECT_EQ(title, "track01");
}

} // namespace

#include "mpris_test.moc"

int main(int argc, char** argv) {
    // The application object must exist before the bus is used and events are processed.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
