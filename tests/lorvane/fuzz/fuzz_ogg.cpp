/*
 * Parses fuzzed bytes as Ogg Vorbis, then queries duration, bit rate and validity.
 */
#include "fuzz_readers.h"
#include "lorvane/ogg/ogg_vorbis.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TOggVorbis ogg;
    ogg.Read(source);
    (void)ogg.Duration();
    (void)ogg.BitRate();
    (void)ogg.Valid();
})
