#pragma once

#include <gtest/gtest.h>

#include "lorvane/builders.h"
#include "lorvane/toolkit/byte_source.h"

namespace lvtest {

// A reader (TMPEGaudio, TID3v2, TAPIC, ...) after reading bytes from memory; a read that fails
// fails the calling test.
template <class Reader> Reader ReadFromMemory(const Bytes& bytes) {
    lorvane::MemorySource source(bytes);
    Reader reader;
    EXPECT_TRUE(reader.Read(source));
    return reader;
}

} // namespace lvtest
