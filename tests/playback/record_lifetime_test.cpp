#include "fakes/stream_server.h"
#include "playback/engine_adapters.h"
#include "playback/playback_controller.h"
#include "playback/unit_fixture.h"
#include "playlist/playlist_session.h"
#include "support/playback_fakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <functional>
#include <utility>

// A record deleted from the list while its open is still waiting for a stream server must stay
// valid for the worker: each way of dropping records is tried while the server holds its answer.
// Under AddressSanitizer a worker that read a freed record fails here.
namespace {

using RecordLifetime = UnitTest;

struct DropWay {
    const char* name;
    std::function<void(TPlaylistSession&, const QString& otherList)> drop;
};

bool PumpUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

TEST_F(RecordLifetime, AStreamDroppedFromTheListWhileItOpensStillPlays) {
    Tone(QStringLiteral("tone.wav"), 2);
    FakeStreamServer server(dir_.path(), 0);
    ASSERT_TRUE(server.Running());
    const QString otherList = Path(QStringLiteral("other.vnpl"));
    {
        TPlaylistSession other;
        other.AddUrl(server.Url(QStringLiteral("file/tone.wav")));
        ASSERT_TRUE(other.SaveListFile(otherList, other.Model().ListHeader(), TPlayListFormat::VNPL));
    }

    const DropWay ways[] = {
        {"the list's delete", [](TPlaylistSession& s, const QString&) { s.Select(0), s.DeleteSelected(); }},
        {"delete all", [](TPlaylistSession& s, const QString&) { s.DeleteAll(); }},
        {"delete all but the selected",
         [](TPlaylistSession& s, const QString&) { s.Select(1), s.DeleteOthers(); }},
        {"a list file replacing the list",
         [](TPlaylistSession& s, const QString& list) { ASSERT_TRUE(s.LoadListFile(list, true)); }},
        // What the VK window's "instead of the current list" does to the playlist.
        {"another list's records replacing it",
         [](TPlaylistSession& s, const QString&) {
             s.Model().Clear();
             s.Model().AddItem_(MakeStreamTrack(QStringLiteral("http://127.0.0.1:9/vk.mp3")));
             s.FinishReplace();
         }},
    };
    for (const DropWay& way : ways) {
        SCOPED_TRACE(way.name);
        QObject interfaceThread;
        TOpenHooks hooks;
        hooks.interfaceObject = &interfaceThread;
        EngineUnitPlayback engine(*unit_);
        ThreadTrackOpener opener(*unit_, nullptr, {}, hooks);
        FakeView view;
        PlaybackController controller(engine, opener, view);
        opener.SetCompletion([&](const OpenResult& result) { controller.OpenCompleted(result); });

        TPlaylistSession session;
        // Only the first play request opens: the replacing list's own play must not start another.
        bool opened = false;
        QObject::connect(&session, &TPlaylistSession::PlayRequested, &controller, [&](PTrackData track) {
            if (!std::exchange(opened, true))
                controller.Open2Play(track, 0, false);
        });
        ASSERT_TRUE(session.AddUrl(server.Url(QStringLiteral("hold/1500/tone.wav"))));
        ASSERT_TRUE(session.AddUrl(server.Url(QStringLiteral("file/tone.wav"))));
        session.Select(0);
        session.PlaySelected(true);
        ASSERT_TRUE(controller.OpenRunning());
        QThread::msleep(300); // the worker now waits for the held answer

        way.drop(session, otherList);
        for (int i = 0; i < session.Model().Count(); ++i)
            EXPECT_FALSE(session.Model().GetItem_(i)->filename.contains(QStringLiteral("hold/")));

        ASSERT_TRUE(PumpUntil([&] { return !controller.OpenRunning(); }, 20000));
        EXPECT_EQ(controller.Status(), TplayerStatus::Play);
        // The running title comes from the dropped record, read after the drop.
        EXPECT_TRUE(view.runString.endsWith(QStringLiteral("tone"))) << view.runString.toStdString();
        controller.DoStop();
    }
}

} // namespace
