#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

// One frame of an ID3v2 tag, held so that it can be written back unchanged.
struct Id3Frame {
    std::string id;                 // 4 characters (3 in ID3v2.2)
    std::uint8_t flags[2] = {0, 0}; // as stored, less the unsynchronisation flag (the body is plain)
    std::vector<std::uint8_t> body; // as stored, with unsynchronisation undone
    // The frame's content for reading: empty when it is compressed or encrypted.
    std::vector<std::uint8_t> content;
};

struct Id3TagData {
    bool exists = false;      // the data starts with "ID3"
    std::uint8_t version = 0; // major version byte
    std::uint8_t headerFlags = 0;
    std::uint64_t size = 0; // whole tag, header (and footer) included; 0 when larger than the file
    bool complete = false;  // every byte of the tag was read (a save may rewrite it)
    std::vector<Id3Frame> frames;
};

// The whole size of an ID3v2 tag from its 10-byte header, 0 when it does not fit in fileSize.
std::uint64_t Id3v2TagSize(ByteView header, std::uint64_t fileSize);

// Reads the tag at the start of source. False only when the first 10 bytes cannot be read.
// Frames are walked for versions 2, 3 and 4; the walk stops at padding or at a damaged frame.
bool ReadId3v2Frames(const ByteSource& source, Id3TagData& tag);

// One frame as bytes in the frame layout of the given tag version.
std::vector<std::uint8_t> SerializeId3Frame(const Id3Frame& frame, std::uint8_t version);

} // namespace lorvane
