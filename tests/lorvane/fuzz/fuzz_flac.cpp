/*
 * Parses fuzzed bytes as a FLAC file, then computes its ratio and duration.
 */
#include "fuzz_readers.h"
#include "lorvane/flac/flac_file.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TFLACfile flac;
    flac.Read(source);
    (void)flac.Ratio();
    (void)flac.Duration();
})
