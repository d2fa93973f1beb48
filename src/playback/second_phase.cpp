#include "playback/second_phase.h"

#include <algorithm>

void SecondPhase::Observe(qint64 wallMs, int second) {
    const qint64 low = qint64(second) * 1000 - wallMs;
    const qint64 high = low + 1000;
    if (known_) {
        // Sound-card and system clocks drift apart slowly: the range widens a millisecond per second,
        // so a wake now and then checks again for a turn that comes earlier.
        const qint64 seconds = (wallMs - widenedAt_) / 1000;
        if (seconds > 0) {
            lo_ -= seconds;
            widenedAt_ += seconds * 1000;
        }
        if (Narrow(low, high, 0)) {
            misses_ = 0;
            return;
        }
        // A clock that moves in steps (an output taking its sound in blocks) turns a little early or
        // late now and then: the range is let out around what was learnt, further on each miss in a
        // row, before it is given up (a stall, a jump).
        const qint64 slack = kToleranceMs << std::min(misses_, 5);
        ++misses_;
        if (Narrow(low, high, slack))
            return;
    }
    known_ = true;
    misses_ = 0;
    lo_ = low;
    hi_ = high;
    widenedAt_ = wallMs;
}

bool SecondPhase::Narrow(qint64 low, qint64 high, qint64 slack) {
    const qint64 newLo = std::max(lo_ - slack, low);
    const qint64 newHi = std::min(hi_ + slack, high);
    if (newLo >= newHi)
        return false;
    lo_ = newLo;
    hi_ = newHi;
    return true;
}

qint64 SecondPhase::NextWake(qint64 wallMs, int second) const {
    if (!known_)
        return wallMs + 1000;
    const qint64 turn = (qint64(second) + 1) * 1000; // in clock ms
    // The turn happens at a wall time in (turn - hi_, turn - lo_].
    const qint64 wake = hi_ - lo_ <= kToleranceMs ? turn - lo_ + 1 : turn - (lo_ + hi_) / 2;
    return std::max(wake, wallMs + kMinStepMs);
}
