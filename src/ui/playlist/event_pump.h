#pragma once

#include <QElapsedTimer>

// Lets the event loop run during long list operations. Running it after every one of 10,000 items
// would cost more than the work itself, so it runs when the last run is at least a few
// milliseconds old: the windows still answer many times a second.
class TEventPump {
public:
    explicit TEventPump(int intervalMs = 8);
    void operator()();

private:
    QElapsedTimer FSince;
    int FIntervalMs;
};
