#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lorvane/ogg/ogg_page.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The first packets of an Ogg logical stream (a codec's header packets) and the pages that carry
// them.
struct OggHeaderPackets {
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<OggPage> pages; // the pages that hold the packets
    std::uint64_t end = 0;      // first byte after those pages
    bool complete = false;      // every wanted packet was read and the last one ends its page
};

// Where the Ogg stream of a file starts: after an ID3v2 tag some taggers put in front of it.
std::uint64_t OggStreamStart(const ByteSource& source);

// Gathers the first count packets of the stream whose first page is at offset, page by page, so
// that a packet spanning several pages reads whole. Reading stops at another stream's page or at
// a damaged one; false only when there is no page at offset or a page's body cannot be read.
bool ReadOggHeaderPackets(const ByteSource& source, std::uint64_t offset, std::size_t count,
                          OggHeaderPackets& out);

// Writes the file with every header packet after the first replaced by replacements (as many as
// were read). The first packet must sit alone on its page, which stays as it is; the replacements
// are laid out on fresh pages, and the stream's following pages get new sequence numbers and
// checksums when the page count changes. False, with the file untouched, when the layout does not
// allow it or the save fails.
bool RewriteOggHeaderPackets(const ByteSource& source, const OggHeaderPackets& headers,
                             const std::vector<std::vector<std::uint8_t>>& replacements,
                             const std::string& path);

} // namespace lorvane
