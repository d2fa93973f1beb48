#include "core/malloc_settings.h"

#include <malloc.h>

void ApplyProcessMallocSettings() {
    mallopt(M_ARENA_MAX, 2);
}
