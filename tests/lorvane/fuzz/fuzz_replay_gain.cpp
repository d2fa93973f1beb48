/*
 * Runs the replay-gain reader on fuzzed bytes and discards the result.
 */
#include "fuzz_readers.h"
#include "lorvane/file/replay_gain.h"

LORVANE_FUZZ_ENTRY({ (void)lorvane::ReadReplayGain(source); })
