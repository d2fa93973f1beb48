// Adds a folder of 10,000 tagged MP3s to the playlist session and lets the background filler read
// their names, lengths and bit rates, in a running event loop. Printed beside it, in the same run:
// the list model alone (the same folder added with no filling) and the raw rate of reading the
// display name and figures of every file in a plain loop. Goals: added and filled in under 1.5 s,
// and the event loop never kept waiting more than 16 ms meanwhile.
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/track_info.h"
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 3;
constexpr double kGoalSeconds = 1.5;
constexpr double kGoalWaitMs = 16;

QByteArray TextFrame(const char* id, const QByteArray& text) {
    QByteArray body;
    body.append('\0'); // ISO-8859-1
    body.append(text);
    QByteArray frame(id, 4);
    const quint32 size = static_cast<quint32>(body.size());
    frame.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    frame.append(2, '\0');
    return frame + body;
}

// An ID3v2.3 tag with artist and title.
QByteArray Id3v2(int n) {
    const QByteArray frames = TextFrame("TPE1", "Artist " + QByteArray::number(n % 97)) +
                              TextFrame("TIT2", "Title number " + QByteArray::number(n));
    const quint32 size = static_cast<quint32>(frames.size());
    QByteArray tag("ID3\x03\x00\x00", 6);
    tag.append(char((size >> 21) & 0x7F)).append(char((size >> 14) & 0x7F));
    tag.append(char((size >> 7) & 0x7F)).append(char(size & 0x7F));
    return tag + frames;
}

// One short MP3 encoded once, then copied with a tag of its own per file.
bool MakeFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QString audio = folder + QStringLiteral(".mp3");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:d=1.5", "-ac", "1", "-b:a", "32k",
                  "-id3v2_version", "0", "-write_id3v1", "0", audio});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return false;
    QFile in(audio);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray frames = in.readAll();
    for (int i = 0; i < kFiles; ++i) {
        QFile out(QStringLiteral("%1/%2 - song.mp3").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!out.open(QIODevice::WriteOnly) || out.write(Id3v2(i) + frames) < 0)
            return false;
    }
    return true;
}

struct FillRound {
    double seconds = 0;
    double longestWaitMs = 0;
    int filled = 0;
};

FillRound AddAndFill(const QString& folder, const TTagFiller::Reader& reader) {
    TPlaylistSession session;
    TTagFiller filler(session.Model(), reader, [] { return true; });
    QElapsedTimer clock;
    // The filler's own share of the interface thread includes queueing the new tracks.
    qint64 queueStart = 0;
    double longest = 0;
    QObject::connect(&session, &TPlaylistSession::TracksAdded, [&] { queueStart = clock.nsecsElapsed(); });
    filler.Attach(session);
    QObject::connect(&session, &TPlaylistSession::TracksAdded,
                     [&] { longest = std::max(longest, (clock.nsecsElapsed() - queueStart) / 1e6); });

    QEventLoop loop;
    QObject::connect(&filler, &TTagFiller::Idle, &loop, &QEventLoop::quit);
    // A 1 ms timer: how late it comes is how long the loop was kept from answering. (A zero
    // timer would measure the same but keep a core busy, slowing the worker it measures.)
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    qint64 lastTick = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, (now - lastTick) / 1e6 - 1);
        lastTick = now;
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);

    clock.start();
    session.AddFolder(folder + QLatin1Char('/'));
    lastTick = clock.nsecsElapsed();
    probe.start();
    if (filler.Busy())
        loop.exec();
    FillRound round;
    round.seconds = clock.nsecsElapsed() / 1e9;
    round.longestWaitMs = longest;
    for (int i = 0; i < session.Model().Count(); ++i)
        round.filled += session.Model().GetItem_(i)->InfoUpdt ? 0 : 1;
    return round;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("music"));
    if (!scratch.isValid() || !MakeFolder(folder)) {
        std::printf("names filled: could not make the MP3 folder (ffmpeg missing?)\n");
        return 1;
    }
    TEngineModules modules;
    TLorvaneBinding lorvane;
    QString error;
    if (!modules.EngineLoad(QStringLiteral(VORNEL_BENCH_MODULES "Engine/"), &error) ||
        !lorvane.Load(QStringLiteral(VORNEL_BENCH_MODULES), &error)) {
        std::printf("names filled: modules not loaded: %s\n", qPrintable(error));
        return 1;
    }
    TEngineUnit engine(modules);

    double modelBest = 1e9, rawBest = 1e9, fillBest = 1e9, fillWorst = 0, waitWorst = 0;
    int filled = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            QElapsedTimer clock;
            clock.start();
            TPlaylistSession session;
            session.AddFolder(folder + QLatin1Char('/'));
            modelBest = std::min(modelBest, clock.nsecsElapsed() / 1e9);
        }
        {
            const QStringList names = QDir(folder).entryList(QDir::Files);
            QElapsedTimer clock;
            clock.start();
            int read = 0;
            for (const QString& name : names) {
                const QString path = folder + QLatin1Char('/') + name;
                read += lorvane.GetTag2List(path).has_value() && ReadHeaderFigures(path).has_value();
            }
            rawBest = std::min(rawBest, clock.nsecsElapsed() / 1e9);
            if (read != kFiles)
                std::printf("raw loop read only %d of %d files\n", read, kFiles);
        }
        const FillRound fill = AddAndFill(folder, [&](const QString& file, const std::atomic<bool>& stop) {
            return ReadFileTrackInfo(engine, &lorvane, file, &stop);
        });
        fillBest = std::min(fillBest, fill.seconds);
        fillWorst = std::max(fillWorst, fill.seconds);
        waitWorst = std::max(waitWorst, fill.longestWaitMs);
        filled = fill.filled;
    }
    std::printf("list model alone: %d MP3s added in %.3f s\n", kFiles, modelBest);
    std::printf("Lorvane raw: display name + figures of %d files in %.3f s (%.0f files/s)\n", kFiles, rawBest,
                kFiles / rawBest);
    const bool timeMet = filled == kFiles && fillBest < kGoalSeconds;
    std::printf("names filled: %d of %d MP3s added and filled in %.3f s (worst of %d rounds %.3f s) = %.2fx "
                "model + raw (%.3f s); goal < %.1f s%s\n",
                filled, kFiles, fillBest, kRounds, fillWorst, fillBest / (modelBest + rawBest),
                modelBest + rawBest, kGoalSeconds, timeMet ? "" : " MISSED");
    std::printf("names filled: longest event-loop wait %.1f ms (worst of %d rounds); goal <= %.0f ms%s\n",
                waitWorst, kRounds, kGoalWaitMs, waitWorst <= kGoalWaitMs ? "" : " MISSED");
    return 0;
}
