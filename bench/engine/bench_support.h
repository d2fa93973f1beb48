#pragma once

#include "core/malloc_settings.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

inline double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline bool RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// ffmpeg -f lavfi -i SOURCE [extra] OUT
inline bool MakeInput(const QString& lavfi, const QString& out, const QStringList& extra) {
    return RunTool(QStringLiteral("ffmpeg"),
                   QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), lavfi} +
                       extra + QStringList{out});
}

// A stereo MP3 at 192 kbit/s, the input of the playing benchmarks.
inline bool MakeMp3(const QString& lavfi, const QString& out) {
    return MakeInput(
        lavfi, out,
        {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("192k")});
}

// The share of one core the whole process takes from construction to Percent(): a play in real time
// to the output, measured as the player would see it.
struct CpuShare {
    double cpu = ProcessCpuSeconds();
    double wall = WallSeconds();
    double Percent() const { return (ProcessCpuSeconds() - cpu) / (WallSeconds() - wall) * 100; }
};

struct BenchEngine {
    // Before any thread, as the player's main() makes them: the engine runs under them there.
    BenchEngine() { ApplyProcessMallocSettings(); }

    TEngineModules modules;
    std::unique_ptr<TEngineUnit> unit;
    bool Load() {
        QString error;
        if (!modules.EngineLoad(QStringLiteral(VORNEL_BENCH_MODULES), &error)) {
            std::fprintf(stderr, "cannot load the engine: %s\n", qPrintable(error));
            return false;
        }
        unit = std::make_unique<TEngineUnit>(modules);
        return true;
    }
    // Load, and the output opened on SDL's dummy driver unless SDL_AUDIODRIVER names another.
    bool Start() {
        if (qgetenv("SDL_AUDIODRIVER").isEmpty())
            qputenv("SDL_AUDIODRIVER", "dummy");
        if (!Load())
            return false;
        if (!unit->EngineInit(1, 44100)) {
            std::fprintf(stderr, "no output\n");
            return false;
        }
        return true;
    }
};
