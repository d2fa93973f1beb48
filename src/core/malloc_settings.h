// Process-wide allocator settings, made once before any thread starts.
#ifndef VORNEL_CORE_MALLOC_SETTINGS_H
#define VORNEL_CORE_MALLOC_SETTINGS_H

// glibc gives every thread that allocates an arena of its own, up to eight per core; each keeps its
// freed memory resident. The player's threads (decoding, output, tag reading) allocate little and
// rarely at once, so two arenas serve them without contention worth the memory.
// Its thresholds also move by themselves: each freed large block raises them, and memory is handed
// back and faulted in again at every track change (decoder state, buffers, FFmpeg's contexts). Fixed
// thresholds keep a few MiB for the next track instead.
void ApplyProcessMallocSettings();

#endif
