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

struct BenchEngine {
    TEngineModules modules;
    std::unique_ptr<TEngineUnit> unit;
    bool Load() {
        ApplyProcessMallocSettings(); // as the player's main() does: the engine runs under them there
        QString error;
        if (!modules.EngineLoad(QStringLiteral(VORNEL_BENCH_MODULES), &error)) {
            std::fprintf(stderr, "cannot load the engine: %s\n", qPrintable(error));
            return false;
        }
        unit = std::make_unique<TEngineUnit>(modules);
        return true;
    }
};
