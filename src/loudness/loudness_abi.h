// The loudness scanner module (Modules/VornelLoudness.so) as the player sees it: one exported C
// function returning a versioned table. Plain C data and UTF-8 text only cross it. The scanner
// lives in a module so that FFmpeg and libebur128 are mapped only when a scan is asked for.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VORNEL_LOUDNESS_ABI_VERSION 1u
#define VORNEL_LOUDNESS_ENTRY "VornelLoudnessEntry"

// What became of one file (the values of loudness::FileOutcome).
enum VornelLoudnessOutcome {
    VORNEL_LOUDNESS_WRITTEN = 0,
    VORNEL_LOUDNESS_MEASURE_FAILED = 1,
    VORNEL_LOUDNESS_SILENT = 2,
    VORNEL_LOUDNESS_NO_TAG_FOR_FORMAT = 3,
    VORNEL_LOUDNESS_WRITE_FAILED = 4,
    VORNEL_LOUDNESS_CANCELLED = 5,
};

// One file of a scan: path in, the rest out.
typedef struct VornelLoudnessFile {
    const char* path;      // UTF-8, owned by the caller
    int32_t outcome;       // a VornelLoudnessOutcome
    int32_t measured;      // 1 when the figures below hold the file's measurement
    double integratedLufs; // the file's integrated loudness
    double truePeak;       // linear, 1.0 = full scale
    int32_t inAlbum;       // 1 when the album figures below apply
    double albumLufs;
    double albumPeak;
    char album[256]; // the album tag, cut to fit, NUL-terminated
    char error[512]; // for a failure, in English, NUL-terminated
} VornelLoudnessFile;

// Called after each measured file, from the scan's threads, one call at a time.
typedef void (*VornelLoudnessProgress)(void* user, size_t done, size_t total);

typedef struct VornelLoudnessTable {
    uint32_t version; // VORNEL_LOUDNESS_ABI_VERSION
    uint32_t size;    // sizeof(VornelLoudnessTable)
    // Measures files[0..count) and writes their ReplayGain tags (when writeTags is 1). Blocks until
    // done or until *cancel (read atomically) becomes non-zero; call it from a thread of the
    // caller's own. Returns the number of failed files, or -1 when the scan could not run.
    int (*Scan)(VornelLoudnessFile* files, size_t count, int32_t writeTags, VornelLoudnessProgress progress,
                void* user, const int32_t* cancel);
} VornelLoudnessTable;

typedef const VornelLoudnessTable* (*VornelLoudnessEntryFn)(void);

#ifdef __cplusplus
}
#endif
