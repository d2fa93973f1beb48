#pragma once

#include <cstdint>
#include <vector>

#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

// One Ogg page header (RFC 3533) as read from a file.
struct OggPage {
    std::uint64_t offset = 0; // of "OggS" in the file
    std::uint8_t headerType = 0;
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> lacing;
    std::uint64_t headerLength() const { return 27 + lacing.size(); }
    std::uint64_t bodyLength() const {
        std::uint64_t sum = 0;
        for (std::uint8_t v : lacing)
            sum += v;
        return sum;
    }
    std::uint64_t totalLength() const { return headerLength() + bodyLength(); }
};

// Reads the page header at offset; false when there is none or it runs past the end of the file.
bool ReadOggPage(const ByteSource& source, std::uint64_t offset, OggPage& page);

// The Ogg checksum: CRC-32, polynomial 0x04C11DB7, initial 0, no reflection, no final inversion.
std::uint32_t OggCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

// The 27 + n header bytes of a page with its checksum field set to crc.
std::vector<std::uint8_t> OggPageHeader(const OggPage& page, std::uint32_t crc);

// Pages for a row of packets that start a fresh page and end one: each page holds at most 255
// lacing values; a page that ends no packet has granule position -1.
std::vector<std::vector<std::uint8_t>>
PaginateOggPackets(const std::vector<std::vector<std::uint8_t>>& packets, std::uint32_t serial,
                   std::uint32_t firstSequence, std::uint64_t lastGranule);

} // namespace lorvane
