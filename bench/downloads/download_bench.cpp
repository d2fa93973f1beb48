// Downloads 256 MiB from tests/fakes/download_server.py on 127.0.0.1 with the download window's
// worker (its thread, with the window's once-a-second step running beside it) and with the curl
// command line, rounds taking turns, and prints the ratio of their rates and the worker's processor
// time per 100 MB. Goal: at least 0.9x curl's rate.
#include "vk/download_queue.h"
#include "vk/download_threads.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// Passed to the fake server as the body length and checked against the saved file, so both rounds
// must fetch all 268,435,456 bytes.
constexpr qint64 kBytes = 256LL * 1024 * 1024;
constexpr int kRounds = 3;

// CPU of the whole process, user plus system. A worker round therefore counts the worker thread,
// the polling loop below and anything else running in the process. Microseconds are summed before
// dividing.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
    double seconds = 0;
    double cpu = 0;
    bool ok = false;
};

Run WorkerRound(const QString& url, const QString& path) {
    // Both rounds write the same path, so removing it first keeps an earlier round's complete file
    // from passing the size check.
    QFile::remove(path);
    TDownloadThreads threads;
    TDownloadQueue queue(threads);
    queue.AddToList(url, path);
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    queue.Begin(QDateTime::currentDateTime());
    // Ticks fall due at 1000, 2000, ... ms of the round's clock. Adding 1000 to the due time,
    // rather than to the current time, keeps them from drifting by the 5 ms polling step.
    qint64 nextTick = 1000;
    while (!queue.Finished()) {
        QThread::msleep(5);
        if (clock.elapsed() >= nextTick) {
            queue.Tick(QDateTime::currentDateTime());
            nextTick += 1000;
        }
        // The last step of the window comes with the next second; do not count that wait.
        if (queue.Data()->Status == tsLoad || queue.Data()->Status == tsError)
            break;
    }
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.cpu = ProcessCpuSeconds() - cpu;
    // A round counts only when the queue ends in tsLoad and the file holds exactly kBytes; a short
    // file with tsLoad still fails.
    run.ok = queue.Data()->Status == tsLoad && QFileInfo(path).size() == kBytes;
    return run;
}

Run CurlRound(const QString& url, const QString& path) {
    QFile::remove(path);
    QElapsedTimer clock;
    clock.start();
    // QProcess::execute blocks until curl exits and returns its exit code, or a negative value
    // when curl cannot start or crashes, so only exit 0 with the full file counts. This round
    // leaves cpu at 0.
    const int code =
        QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), path, url});
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.ok = code == 0 && QFileInfo(path).size() == kBytes;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess server;
    server.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(VORNEL_SOURCE_DIR "/tests/fakes/download_server.py"), QString::number(kBytes)});
    if (!dir.isValid() || !server.waitForStarted(5000) || !server.waitForReadyRead(30000)) {
        std::puts("download: the local server did not start");
        return 1;
    }
    // The server's first output line is taken as its port; waitForReadyRead above waits up to 30 s
    // for it.
    const int port = server.readLine().trimmed().toInt();
    const QString url = QStringLiteral("http://127.0.0.1:%1/big").arg(port);
    const QString path = dir.filePath(QStringLiteral("big.bin"));

    double bestWorker = 1e9;
    double bestCurl = 1e9;
    double workerCpu = 1e9;
    // Each round runs the worker first and curl second against the same server; any failed
    // download ends the bench with status 1.
    for (int round = 0; round < kRounds; ++round) {
        const Run worker = WorkerRound(url, path);
        const Run curl = CurlRound(url, path);
        if (!worker.ok || !curl.ok) {
            std::printf("download: round %d failed (worker %s, curl %s)\n", round,
                        worker.ok ? "ok" : "failed", curl.ok ? "ok" : "failed");
            return 1;
        }
        bestWorker = std::min(bestWorker, worker.seconds);
        bestCurl = std::min(bestCurl, curl.seconds);
        // This minimum is taken on its own, so the CPU figure may come from a different round than
        // the fastest time.
        workerCpu = std::min(workerCpu, worker.cpu);
    }
    // Closes the server's standard input, then waits up to 5 s for it to exit.
    server.closeWriteChannel();
    server.waitForFinished(5000);

    // These are decimal megabytes: 256 MiB is 268.4 MB. A best worker time of 2.0 s gives 134.2
    // MB/s, and 0.5 s of CPU prints 0.5 / 2.684 = 0.186 s per 100 MB.
    const double mb = double(kBytes) / 1e6;
    const double workerRate = mb / bestWorker;
    const double curlRate = mb / bestCurl;
    std::printf("download 256 MiB: worker %.1f MB/s, curl command line %.1f MB/s (best of %d)\n", workerRate,
                curlRate, kRounds);
    std::printf("download ratio worker/curl: %.2fx (goal >= 0.90x)\n", workerRate / curlRate);
    std::printf("download worker CPU per 100 MB: %.3f s (with the window's once-a-second step)\n",
                workerCpu / (mb / 100.0));
    return 0;
}
