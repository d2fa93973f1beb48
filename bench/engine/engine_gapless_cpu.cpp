// CPU of a play that crosses ten gapless track changes (each next track opened ahead on a channel of
// its own and handed over inside one device callback), against one file of the same length played
// through. Both play in real time to the dummy output. Goal: ratio <= 1.05. For comparison, the same
// tracks each opened when the one before has ended, as without gapless changes.
#include "bench_support.h"

#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kTracks = 11; // ten changes
constexpr int kTrackSeconds = 3;
constexpr int kRounds = 2;

// Plays files one after the other, each prepared as soon as the one before it is heard (or, with
// atEnd, opened when the one before has ended); returns the process CPU per wall second in percent
// of one core.
double Play(TEngineUnit& unit, const QStringList& files, bool atEnd, int* switches, double* openSeconds) {
    std::atomic<int> switched{0};
    std::atomic<bool> ended{false};
    unit.SetSwitchNotice([&switched] { ++switched; });
    unit.SetEndNotice([&ended] { ended = true; });
    // The notices write to this frame's counters: they go, with the channels, on every way out.
    struct Quiet {
        TEngineUnit& unit;
        ~Quiet() {
            unit.EngineStop(TStopMode::FreeChannel);
            unit.SetSwitchNotice({});
            unit.SetEndNotice({});
        }
    } quiet{unit};
    if (!unit.EngineOpen(files.front()))
        return -1;
    const CpuShare share;
    unit.EnginePlay();
    int next = 1;
    while (true) {
        if (ended && atEnd && next < files.size()) {
            ended = false;
            const double before = ProcessCpuSeconds();
            if (!unit.EngineOpen(files[next++]))
                return -1;
            *openSeconds += ProcessCpuSeconds() - before;
            unit.EnginePlay();
            ++switched;
        }
        if (ended)
            break;
        if (!atEnd && next < files.size() && switched == next - 1) {
            const double before = ProcessCpuSeconds();
            if (!unit.EnginePrepare(files[next]))
                return -1;
            *openSeconds += ProcessCpuSeconds() - before;
            ++next;
        }
        unit.ReleaseRetired();
        QThread::msleep(100);
    }
    const double percent = share.Percent();
    *switches = switched;
    return percent;
}

} // namespace

int main() {
    BenchEngine engine;
    QTemporaryDir dir;
    QStringList tracks;
    for (int i = 0; i < kTracks; ++i) {
        tracks << dir.filePath(QStringLiteral("track%1.mp3").arg(i));
        if (!MakeMp3(
                QStringLiteral("anoisesrc=d=%1:c=pink:r=44100:a=0.3:seed=%2").arg(kTrackSeconds).arg(i + 1),
                tracks.back()))
            return 1;
    }
    const QString whole = dir.filePath(QStringLiteral("whole.mp3"));
    if (!MakeMp3(QStringLiteral("anoisesrc=d=%1:c=pink:r=44100:a=0.3").arg(kTracks * kTrackSeconds), whole) ||
        !engine.Start())
        return 1;
    // The machine is shared: each play runs kRounds times, alternating, and the least disturbed
    // (lowest) figure of each counts.
    int switches = 0;
    int none = 0;
    double opening = 0;
    double openingAtEnd = 0;
    double baseline = 1e9, gapless = 1e9, atEnd = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        baseline = std::min(baseline, Play(*engine.unit, {whole}, false, &none, &opening));
        opening = 0;
        gapless = std::min(gapless, Play(*engine.unit, tracks, false, &switches, &opening));
        openingAtEnd = 0;
        atEnd = std::min(atEnd, Play(*engine.unit, tracks, true, &none, &openingAtEnd));
    }
    if (baseline <= 0 || gapless < 0 || atEnd < 0)
        return 1;
    const double ratio = gapless / baseline;
    std::printf(
        "playing %d MP3 tracks of %d s with %d gapless changes: %.2f%% of one core; baseline: one MP3 of "
        "%d s: %.2f%%; ratio %.2f (goal: <= 1.05)%s\n",
        kTracks, kTrackSeconds, switches, gapless, kTracks * kTrackSeconds, baseline, ratio,
        ratio <= 1.05 && switches == kTracks - 1 ? "" : "  MISSED");
    std::printf(
        "the same tracks each opened at the end of the one before, with gaps: %.2f%%; ratio %.2f against "
        "the one file\n",
        atEnd, atEnd / baseline);
    std::printf("opening a track on the caller's thread: %.1f ms CPU ahead, %.1f ms at the end\n",
                opening * 1000 / (kTracks - 1), openingAtEnd * 1000 / (kTracks - 1));
    return 0;
}
