#include "core/malloc_settings.h"

#include <malloc.h>

namespace {
// Blocks below this come from the arenas, above it straight from mmap: a track's decoder and
// demuxer state and a ring of a few seconds stay below.
constexpr int kMmapThreshold = 2 * 1024 * 1024;
// Free memory at an arena's top kept before it is handed back.
constexpr int kTrimThreshold = 4 * 1024 * 1024;
} // namespace

void ApplyProcessMallocSettings() {
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
