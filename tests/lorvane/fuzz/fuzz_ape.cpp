/*
 * Parses fuzzed bytes as TMonkey, then computes its ratio, duration, peak level and version.
 */
#include "fuzz_readers.h"
#include "lorvane/ape/monkey.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TMonkey monkey;
    monkey.Read(source);
    (void)monkey.Ratio();
    (void)monkey.Duration();
    (void)monkey.PeakLevel();
    (void)monkey.Version();
})
