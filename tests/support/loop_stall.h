#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>

// Measures the longest time the event loop went without turning, with a 5 ms heartbeat: a bound
// for "the interface thread never waits", not a speed figure. Beside the whole gap it keeps the part
// of it the thread spent blocked, neither running nor queued for a processor (the kernel's
// scheduler figures): a wait on a socket or a lock shows there, a loaded machine does not.
class LoopStallMeter {
public:
    LoopStallMeter() {
        FClock.start();
        FTicker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTicker, &QTimer::timeout, [this] { Beat(); });
        FTicker.start(5);
        Beat(); // the first gap counts from here
    }
    // The longest gap between two beats so far, the time from the last beat to now included.
    qint64 LongestMs() {
        Beat();
        return FLongest;
    }
    // The longest time blocked within one gap; the whole gap where the kernel keeps no figures.
    qint64 LongestBlockedMs() {
        Beat();
        return FSchedKnown ? FLongestBlocked : FLongest;
    }
    // Lets the loop run until done() or timeoutMs; false on time-out.
    static bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

private:
    // Nanoseconds on a processor and waiting in its run queue, as /proc/thread-self/schedstat says.
    static bool ReadSched(qint64& running, qint64& queued) {
        std::ifstream in("/proc/thread-self/schedstat");
        return static_cast<bool>(in >> running >> queued);
    }
    void Beat() {
        const qint64 now = FClock.nsecsElapsed();
        qint64 running = 0;
        qint64 queued = 0;
        const bool known = ReadSched(running, queued);
        if (FLast >= 0) {
            const qint64 gap = now - FLast;
            FLongest = std::max(FLongest, gap / 1000000);
            if (known && FSchedKnown) {
                const qint64 blocked = gap - (running - FRunning) - (queued - FQueued);
                FLongestBlocked = std::max(FLongestBlocked, blocked / 1000000);
            }
        }
        FSchedKnown = known;
        FLast = now;
        FRunning = running;
        FQueued = queued;
    }

    QElapsedTimer FClock;
    QTimer FTicker;
    qint64 FLast = -1;   // ns
    qint64 FLongest = 0; // ms
    bool FSchedKnown = false;
    qint64 FRunning = 0;        // ns
    qint64 FQueued = 0;         // ns
    qint64 FLongestBlocked = 0; // ms
};
