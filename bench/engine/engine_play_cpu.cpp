// CPU while playing a file in real time to the dummy output for 30 s, beside the same output open
// with nothing playing (before the first play, and after a stop). Goals: playing under 2% of one
// core; idle 0.00%, since the device is paused and then closed while nothing plays; the resident
// memory the engine adds from before the open to 10 s of playing within 15 MiB (the whole player's
// allowance between idle and playing).
#include "bench_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace {

// A "VmRSS" or "RssAnon" line of /proc/self/status in MiB.
double ResidentMiB(const char* field = "VmRSS") {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double ThisThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Percent of one core the engine's threads take while this one sleeps for seconds: the sleep's
// own wake-up is the bench's, not the engine's.
double IdleCpu(double seconds) {
    const double cpu = ProcessCpuSeconds() - ThisThreadCpuSeconds();
    const double wall = WallSeconds();
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    // The two clocks are read one after the other: a tiny negative difference means nothing ran.
    return std::max(0.0, (ProcessCpuSeconds() - ThisThreadCpuSeconds() - cpu) / (WallSeconds() - wall) * 100);
}

} // namespace

int main() {
    BenchEngine engine;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("play.mp3"));
    if (!MakeMp3(QStringLiteral("anoisesrc=d=40:c=pink:r=44100:a=0.3"), file) || !engine.Start())
        return 1;
    const double idleBefore = IdleCpu(10);

    const double residentBefore = ResidentMiB();
    const double anonBefore = ResidentMiB("RssAnon");
    if (!engine.unit->EngineOpen(file))
        return 1;
    engine.unit->EngineEqualizer(true);
    for (int band = 1; band <= 10; ++band)
        engine.unit->EngineSetBand(band, band % 2 ? 18 : 12);
    engine.unit->EnginePlay();
    const CpuShare share;
    QThread::msleep(10000);
    const double residentPlaying = ResidentMiB();
    const double anonPlaying = ResidentMiB("RssAnon");
    QThread::msleep(20000);
    const double playing = share.Percent();
    const int position = engine.unit->EnginePosition();

    engine.unit->EngineStop(TStopMode::KeepChannel);
    QThread::msleep(2000); // the device closes after a short idle spell
    const double idleAfter = IdleCpu(10);

    // Idle is now next to nothing, so the playing figure is set against its allowance instead.
    std::printf("playing MP3 with the equalizer on: %.2f%% of one core; output open and idle: %.2f%%; "
                "baseline: the 2%% allowance; ratio %.2f (goal: playing < 2%%)%s\n",
                playing, idleBefore, playing / 2, playing < 2 ? "" : "  MISSED");
    const double idle = std::max(idleBefore, idleAfter);
    std::printf("output open and idle: %.3f%% of one core before the first play, %.3f%% after a stop "
                "(baseline: playing %.2f%%); ratio %.3f (goal: 0.00%%)%s\n",
                idleBefore, idleAfter, playing, playing > 0 ? idle / playing : 0.0,
                idle < 0.005 ? "" : "  MISSED");
    const double growth = residentPlaying - residentBefore;
    std::printf("resident memory from before the open to 10 s of playing: +%.1f MiB, of it +%.1f MiB "
                "anonymous (buffers, "
                "decoder state, relocated library data) and the rest library pages the first open maps "
                "(baseline: %.1f "
                "MiB before the open); ratio %.2f (goal: <= 15 MiB)%s\n",
                growth, anonPlaying - anonBefore, residentBefore,
                residentBefore > 0 ? growth / residentBefore : 0.0, growth <= 15 ? "" : "  MISSED");
    std::printf("position after 30 s: %d s\n", position);
    return 0;
}
