/*
 * Parses fuzzed bytes as MPEG audio, then queries duration, bit rate, frame count, encoder and
 * validity.
 */
#include "fuzz_readers.h"
#include "lorvane/mpeg/mpeg_audio.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TMPEGaudio mpeg;
    mpeg.Read(source);
    (void)mpeg.Duration();
    (void)mpeg.BitRate();
    (void)mpeg.Frames();
    (void)mpeg.Encoder();
    (void)mpeg.Valid();
})
