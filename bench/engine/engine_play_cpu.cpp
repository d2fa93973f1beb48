// CPU while playing a file in real time to the dummy output for 30 s, beside the same output open
// with nothing playing. Goal: under 2% of one core.
#include "bench_support.h"

#include <QTemporaryDir>
#include <QThread>

int main() {
    qputenv("SDL_AUDIODRIVER", qgetenv("SDL_AUDIODRIVER").isEmpty() ? QByteArray("dummy") : qgetenv("SDL_AUDIODRIVER"));
    BenchEngine engine;
    if (!engine.Load())
        return 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("play.mp3"));
    if (!MakeInput(QStringLiteral("anoisesrc=d=40:c=pink:r=44100:a=0.3"), file,
                   {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("192k")}))
        return 1;
    if (!engine.unit->EngineInit(1, 44100)) {
        std::fprintf(stderr, "no output\n");
        return 1;
    }
    const double idleSeconds = 10, playSeconds = 30;
    double cpu = ProcessCpuSeconds();
    QThread::msleep(static_cast<unsigned long>(idleSeconds * 1000));
    const double idle = (ProcessCpuSeconds() - cpu) / idleSeconds * 100;

    if (!engine.unit->EngineOpen(file))
        return 1;
    engine.unit->EngineEqualizer(true);
    for (int band = 1; band <= 10; ++band)
        engine.unit->EngineSetBand(band, band % 2 ? 18 : 12);
    engine.unit->EnginePlay();
    cpu = ProcessCpuSeconds();
    const double wall = WallSeconds();
    QThread::msleep(static_cast<unsigned long>(playSeconds * 1000));
    const double playing = (ProcessCpuSeconds() - cpu) / (WallSeconds() - wall) * 100;
    std::printf("playing MP3 with the equalizer on: %.2f%% of one core; output open and idle: %.2f%%; "
                "ratio %.2f (goal: playing < 2%%)%s\n",
                playing, idle, idle > 0 ? playing / idle : 0.0, playing < 2 ? "" : "  MISSED");
    std::printf("position after %.0f s: %d s\n", playSeconds, engine.unit->EnginePosition());
    return 0;
}
