/*
 * Reads fuzzed bytes as a WAV file and then as a CDA track, with an ini path under /nonexistent.
 */
#include "fuzz_readers.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/riff/wav_file.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TWAVfile wav;
    wav.Read(source);
    (void)wav.Duration();
    lorvane::TCDAtrack cda;
    cda.Read(source, "/nonexistent/cdplayer.ini");
})
