#pragma once

// One libFuzzer entry per reader of outside input: each fuzz_<name>.cpp hands the input to its reader
// as the bytes of a file or message. A reader that crashes, hangs or runs past the sanitizers' limits
// fails the run.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#define VORNEL_FUZZ_ENTRY(body)                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {                      \
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));           \
        body;                                                                                                \
        return 0;                                                                                            \
    }
