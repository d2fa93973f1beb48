// Each figure is the window's time beside the list model alone doing the same work in the same run,
// with the longest stretch the event loop did not run while the window worked.
#include "core/name_helpers.h"
#include "playlist/list_opener.h"
#include "playlist/playlist_names.h"
#include "playlist/track_list_model.h"
#include "skin/list_update.h"
#include "support/fake_user_prompts.h"
#include "ui/playlist/play_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The best of several runs, in milliseconds.
double BestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The longest time between two turns of the event loop while work runs.
double LongestStall(const std::function<void()>& work) {
    QTimer ticker;
    ticker.setInterval(0);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    clock.start();
    work();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return longest / 1e6;
}

void Report(const char* what, double window, double model, double stall) {
    std::printf("%-44s window %8.1f ms   model alone %8.1f ms   ratio %5.2f (goal <= 3.00)   longest stall "
                "%6.1f ms\n",
                what, window, model, model > 0 ? window / model : 0.0, stall);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }

    // 5,000 files in 50 folders of 100, with a few that are not audio.
    const QString folder = scratch.path() + QStringLiteral("/music/");
    for (int d = 0; d < 50; ++d) {
        const QString sub = folder + QStringLiteral("Album %1/").arg(d, 2, 10, QLatin1Char('0'));
        QDir().mkpath(sub);
        for (int f = 0; f < 100; ++f) {
            QFile(sub + QStringLiteral("%1 - Track.mp3").arg(f, 3, 10, QLatin1Char('0')))
                .open(QIODevice::WriteOnly);
        }
        QFile(sub + QStringLiteral("cover.jpg")).open(QIODevice::WriteOnly);
    }

    // A 10,000-entry extended M3U.
    const QString m3u = scratch.path() + QStringLiteral("/big.m3u");
    {
        QByteArray text = "#EXTM3U\r\n";
        for (int i = 0; i < 10000; ++i) {
            text += "#EXTINF:" + QByteArray::number(180 + i % 120) + ",Artist " + QByteArray::number(i % 97) +
                    " - Title " + QByteArray::number(i) + "\r\n";
            text += "/music/Artist " + QByteArray::number(i % 97) + "/Title " + QByteArray::number(i) +
                    ".mp3\r\n";
        }
        QFile file(m3u);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write the list\n");
            return 1;
        }
    }

    FakeUserPrompts prompts; // every question answered "no", nothing shown
    prompts.confirmAnswer = false;
    TPlaylistSession session;
    TPlay_List window(session, &prompts);
    TList_Update busy;
    window.SetBusyWindow(&busy);
    window.show();
    app.processEvents();

    // Folder: the model alone searches the folder and appends each file as a track.
    TPlayListModel model;
    const double folderModel = BestOf(
        5, [&] { model.Clear(); },
        [&] {
            QStringList found;
            FindFiles(folder, PlayableExtSet, found);
            for (const QString& path : found)
                model.AddItem_(MakeFileTrack(path));
        });
    const double folderWindow = BestOf(
        5, [&] { window.DeleteAllClick(); }, [&] { window.AddFolder(folder); });
    if (window.Model().Count() != 5000 || model.Count() != 5000) {
        std::fprintf(stderr, "folder add gave %d and %d tracks\n", window.Model().Count(), model.Count());
        return 1;
    }
    window.DeleteAllClick();
    const double folderStall = LongestStall([&] { window.AddFolder(folder); });
    Report("add a folder of 5,000 files", folderWindow, folderModel, folderStall);

    // M3U: the model alone reads the list as new; the window opens it as the one chosen list.
    const double m3uModel = BestOf(
        5, [] {}, [&] { model.VNPL_Load(m3u, true); });
    const double m3uWindow = BestOf(
        5, [&] { window.DeleteAllClick(); }, [&] { window.AddFiles({m3u}); });
    if (window.Model().Count() != 10000 || model.Count() != 10000) {
        std::fprintf(stderr, "M3U open gave %d and %d tracks\n", window.Model().Count(), model.Count());
        return 1;
    }
    window.DeleteAllClick();
    const double m3uStall = LongestStall([&] { window.AddFiles({m3u}); });
    Report("open a 10,000-entry M3U (goal < 150 ms)", m3uWindow, m3uModel, m3uStall);

    // Scrolling through 100,000 tracks: every row painted is made at paint time.
    for (int i = window.Model().Count(); i < 100000; ++i)
        window.Model().AddItem_(MakeFileTrack(QStringLiteral("/m/Track %1.mp3").arg(i)));
    app.processEvents();
    TImgPlayList* list = window.Main_PlayList();
    QElapsedTimer paint;
    paint.start();
    int frames = 0;
    for (int top = 0; top < list->MaxScroll(); top += 997, ++frames) {
        list->SetPosScroll(top);
        list->repaint();
    }
    std::printf("%-44s %.2f ms per screenful (%d screenfuls)\n", "scroll 100,000 tracks",
                paint.nsecsElapsed() / 1e6 / frames, frames);
    return 0;
}
