#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

// Measures the longest time the event loop went without turning, with a 5 ms heartbeat: a bound
// for "the interface thread never waits", not a speed figure.
class LoopStallMeter {
public:
    LoopStallMeter() {
        FClock.start();
        FTicker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTicker, &QTimer::timeout, [this] { Beat(); });
        FTicker.start(5);
    }
    // The longest gap between two beats so far, the time from the last beat to now included.
    qint64 LongestMs() {
        Beat();
        return FLongest;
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
    void Beat() {
        const qint64 now = FClock.elapsed();
        if (FLast >= 0)
            FLongest = std::max(FLongest, now - FLast);
        FLast = now;
    }

    QElapsedTimer FClock;
    QTimer FTicker;
    qint64 FLast = -1;
    qint64 FLongest = 0;
};
