/*
 * Encodes, decodes and checksums Ogg pages. ReadOggPage parses a page header from a ByteSource,
 * and OggPageHeader writes one back out. OggCrc computes the page checksum from a table built
 * once. PaginateOggPackets splits packets into segments and pages, checksumming each page's header
 * (with a zero checksum field) together with its body.
 */
#include "lorvane/ogg/ogg_page.h"

#include <array>

namespace lorvane {
namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Entry i is byte i placed in the top bits and run through eight steps of division by the
        // polynomial, most significant bit first.
        std::uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
        table[i] = r;
    }
    return table;
}

void PutU64le(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int s = 0; s < 64; s += 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

} // namespace

std::uint32_t OggCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    // Built on the first call and shared by every later one. Passing an earlier result as crc
    // continues the checksum over more data.
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

bool ReadOggPage(const ByteSource& source, std::uint64_t offset, OggPage& page) {
    std::vector<std::uint8_t> bytes;
    if (!source.readExact(offset, 27, bytes))
        return false;
    ByteView h(bytes);
    // Byte 4 is the stream structure version; only 0 is accepted.
    if (!h.startsWith("OggS") || h.at(4) != 0)
        return false;
    page.offset = offset;
    page.headerType = h.at(5);
    page.granule = h.u64le(6);
    page.serial = h.u32le(14);
    page.sequence = h.u32le(18);
    // Byte 26 counts the lacing values that follow the 27 fixed bytes.
    std::size_t segments = h.at(26);
    if (!source.readExact(offset + 27, segments, page.lacing))
        return false;
    return page.offset + page.totalLength() <= source.size();
}

std::vector<std::uint8_t> OggPageHeader(const OggPage& page, std::uint32_t crc) {
    std::vector<std::uint8_t> out{'O', 'g', 'g', 'S', 0, page.headerType};
    PutU64le(out, page.granule);
    PutU32le(out, page.serial);
    PutU32le(out, page.sequence);
    PutU32le(out, crc);
    out.push_back(static_cast<std::uint8_t>(page.lacing.size()));
    out.insert(out.end(), page.lacing.begin(), page.lacing.end());
    return out;
}

std::vector<std::vector<std::uint8_t>>
PaginateOggPackets(const std::vector<std::vector<std::uint8_t>>& packets, std::uint32_t serial,
                   std::uint32_t firstSequence, std::uint64_t lastGranule) {
    // Lacing values of all packets in a row: a packet of n bytes is n / 255 values of 255 and one
    // of n % 255 (a zero ends a packet whose size is a multiple of 255).
    std::vector<std::uint8_t> lacing;
    std::vector<std::uint8_t> data;
    for (const auto& packet : packets) {
        // Example: 510 bytes give 255, 255, 0, and 300 bytes give 255, 45. The loop stops on the
        // first value under 255, so n never drops below zero.
        for (std::size_t n = packet.size();; n -= 255) {
            lacing.push_back(static_cast<std::uint8_t>(n < 255 ? n : 255));
            if (n < 255)
                break;
        }
        data.insert(data.end(), packet.begin(), packet.end());
    }
    std::vector<std::vector<std::uint8_t>> pages;
    OggPage page;
    page.serial = serial;
    page.sequence = firstSequence;
    bool continued = false;
    std::size_t dataPos = 0;
    // Each page takes up to 255 lacing values, so a packet whose values straddle that boundary
    // spans two pages.
    for (std::size_t i = 0; i < lacing.size(); i += 255) {
        std::size_t count = std::min<std::size_t>(255, lacing.size() - i);
        page.lacing.assign(lacing.begin() + static_cast<std::ptrdiff_t>(i),
                           lacing.begin() + static_cast<std::ptrdiff_t>(i + count));
        bool endsPacket = false;
        for (std::uint8_t v : page.lacing)
            endsPacket = endsPacket || v < 255;
        bool last = i + count == lacing.size();
        // Header type 1 marks a page whose first segment continues the packet left open on the
        // previous page.
        page.headerType = continued ? 1 : 0;
        // The last page carries lastGranule; other pages that end a packet get 0.
        page.granule = !endsPacket ? ~std::uint64_t(0) : last ? lastGranule : 0;
        std::uint64_t bodyLength = page.bodyLength();
        std::vector<std::uint8_t> bytes = OggPageHeader(page, 0);
        bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(dataPos),
                     data.begin() + static_cast<std::ptrdiff_t>(dataPos + bodyLength));
        dataPos += bodyLength;
        // The checksum covers the header with its zero checksum field plus the body, and is stored
        // little-endian in bytes 22 to 25.
        std::uint32_t crc = OggCrc(0, bytes.data(), bytes.size());
        for (int k = 0; k < 4; ++k)
            bytes[22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
        pages.push_back(std::move(bytes));
        continued = page.lacing.back() == 255;
        ++page.sequence;
    }
    return pages;
}

} // namespace lorvane
