#pragma once

// One libFuzzer entry per reader: each fuzz_<name>.cpp defines LORVANE_FUZZ_READER to the body
// that reads `source`.
#include <cstddef>
#include <cstdint>

#include "lorvane/toolkit/byte_source.h"

#define LORVANE_FUZZ_ENTRY(body)                                                                             \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {                      \
        lorvane::MemorySource source(data, size);                                                            \
        body;                                                                                                \
        return 0;                                                                                            \
    }
