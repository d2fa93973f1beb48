/*
 * Callable that runs pending events only when at least the interval has passed since its last run.
 */
#include "ui/playlist/event_pump.h"

#include <QCoreApplication>

TEventPump::TEventPump(int intervalMs) : FIntervalMs(intervalMs) {
    FSince.start();
}

void TEventPump::operator()() {
    if (FSince.elapsed() < FIntervalMs)
        return;
    QCoreApplication::processEvents();
    FSince.restart();
}
