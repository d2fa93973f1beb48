#pragma once

#include <QtGlobal>

// Learns when a clock that reads in whole seconds (the engine's position) turns to its next second,
// from readings alone, so that a display following it wakes once per second just after the turn.
// The clock is taken to run with the wall clock: position in ms = wall ms + offset. Each reading
// narrows the range the offset lies in; a reading that contradicts the range lets it out a little
// (a clock moving in steps), and one far off starts it afresh (a seek, a stall). While the range is
// wide a wake halves it; once narrow, wakes come at the latest moment the turn can happen.
class SecondPhase {
public:
    // Wakes land at most this long after the turn once the phase is learnt.
    static constexpr qint64 kToleranceMs = 40;
    static constexpr qint64 kMinStepMs = 5;

    // The clock jumped (open, seek, resume): what was learnt no longer holds.
    void Reset() { known_ = false; }
    bool Known() const { return known_; }
    // The clock read second at wall time wallMs.
    void Observe(qint64 wallMs, int second);
    // Wall time of the next wake after a reading of second at wallMs.
    qint64 NextWake(qint64 wallMs, int second) const;
    // Width of the offset range in ms (1000 right after the first reading).
    qint64 Spread() const { return known_ ? hi_ - lo_ : 1000; }

private:
    bool Narrow(qint64 low, qint64 high, qint64 slack);

    bool known_ = false;
    int misses_ = 0; // readings in a row that contradicted the range
    qint64 lo_ = 0;  // offset range [lo_, hi_)
    qint64 hi_ = 0;
    qint64 widenedAt_ = 0; // wall time the range last widened for drift
};
