/*
 * Parses fuzzed bytes as a WMA file; only the read itself is exercised.
 */
#include "fuzz_readers.h"
#include "lorvane/asf/wma_file.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TWMAfile wma;
    wma.Read(source);
})
