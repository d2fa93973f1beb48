/*
 * Reads and rewrites the header packets at the start of an Ogg logical stream. OggStreamStart
 * finds the first page, past any ID3v2 tag. ReadOggHeaderPackets walks pages from there and
 * rebuilds packets from their lacing values. RewriteOggHeaderPackets copies by the offsets and
 * page list that such a read recorded, so it needs the result of a read of the same file, done
 * before the save.
 */
#include "lorvane/ogg/ogg_header_packets.h"

#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/toolkit/file_rewrite.h"

namespace lorvane {
namespace {

// Caps how many pages the gathering walks, so a stream of tiny pages cannot hold the loop.
constexpr std::size_t kMaxHeaderPages = 4096;

} // namespace

std::uint64_t OggStreamStart(const ByteSource& source) {
    std::vector<std::uint8_t> header;
    if (!source.readExact(0, 10, header) || !ByteView(header).startsWith("ID3"))
        return 0;
    // Id3v2TagSize works from these 10 header bytes, with the file size passed in. Its result is
    // taken as the offset of the first Ogg page.
    return Id3v2TagSize(ByteView(header), source.size());
}

bool ReadOggHeaderPackets(const ByteSource& source, std::uint64_t offset, std::size_t count,
                          OggHeaderPackets& h) {
    h = OggHeaderPackets();
    OggPage first;
    // The first page fixes the serial number; a page of any other logical stream ends the
    // gathering.
    if (!ReadOggPage(source, offset, first))
        return false;
    std::vector<std::uint8_t> current;
    std::uint64_t pos = offset;
    std::size_t total = 0;
    std::vector<std::uint8_t> body;
    while (h.packets.size() < count && h.pages.size() < kMaxHeaderPages) {
        OggPage page;
        if (!ReadOggPage(source, pos, page) || page.serial != first.serial)
            break;
        if (!source.readExact(pos + page.headerLength(), static_cast<std::size_t>(page.bodyLength()), body))
            return false;
        std::size_t at = 0;
        // A lacing value of 255 means the packet goes on in the next segment, and a smaller one
        // ends it. Example: values 255, 255, 10 give one packet of 520 bytes. Segments after the
        // last wanted packet are not kept but still advance at.
        for (std::uint8_t v : page.lacing) {
            if (h.packets.size() < count) {
                current.insert(current.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                               body.begin() + static_cast<std::ptrdiff_t>(at + v));
                total += v;
                if (v < 255) {
                    h.packets.push_back(std::move(current));
                    current.clear();
                }
            }
            at += v;
        }
        h.pages.push_back(page);
        pos += page.totalLength();
        // Header packets are small; a stream that claims otherwise is not read into memory whole.
        if (total > kMaxValueBytes + 65536)
            break;
    }
    h.end = pos;
    // Complete only when the last page read ends on a finished packet and no partial packet is
    // left over. The rewrite can then replace whole pages without cutting into later data.
    h.complete = h.packets.size() == count && !h.pages.empty() && !h.pages.back().lacing.empty() &&
                 h.pages.back().lacing.back() < 255 && current.empty();
    return true;
}

bool RewriteOggHeaderPackets(const ByteSource& source, const OggHeaderPackets& h,
                             const std::vector<std::vector<std::uint8_t>>& replacements,
                             const std::string& path) {
    // The first page must carry exactly one segment, so the first packet sits alone on it. There
    // must also be one replacement for each packet after the first.
    if (!h.complete || h.pages.size() < 2 || h.pages[0].lacing.size() != 1 ||
        replacements.size() + 1 != h.packets.size())
        return false;
    const OggPage& firstPage = h.pages[0];
    const std::uint32_t serial = firstPage.serial;
    auto newPages = PaginateOggPackets(replacements, serial, firstPage.sequence + 1, h.pages.back().granule);
    // Example: two old header pages after the first, replaced by three new ones, give shift 1.
    // Every later page of the stream then moves up one in sequence.
    const std::int64_t shift =
        static_cast<std::int64_t>(newPages.size()) - static_cast<std::int64_t>(h.pages.size() - 1);

    FileRewrite rewrite;
    rewrite.addOriginal(0, firstPage.offset + firstPage.totalLength());
    for (auto& page : newPages)
        rewrite.addBytes(std::move(page));
    if (shift == 0) {
        rewrite.addOriginal(h.end, source.size() - h.end);
        return rewrite.commit(path);
    }
    // Anything that is not a page of this stream (another chained stream, trailing bytes) is
    // copied as it stands.
    std::uint64_t pos = h.end;
    std::vector<std::uint8_t> body;
    while (pos < source.size()) {
        OggPage page;
        if (!ReadOggPage(source, pos, page) || page.serial != serial)
            break;
        page.sequence = static_cast<std::uint32_t>(static_cast<std::int64_t>(page.sequence) + shift);
        // The header is built with a zero checksum field, because the checksum is computed over it
        // in that state. The result then goes little-endian into bytes 22 to 25.
        std::vector<std::uint8_t> header = OggPageHeader(page, 0);
        if (!source.readExact(pos + page.headerLength(), static_cast<std::size_t>(page.bodyLength()), body))
            return false;
        std::uint32_t crc = OggCrc(0, header.data(), header.size());
        crc = OggCrc(crc, body.data(), body.size());
        for (int k = 0; k < 4; ++k)
            header[22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
        rewrite.addBytes(std::move(header));
        rewrite.addOriginal(pos + page.headerLength(), page.bodyLength());
        pos += page.totalLength();
    }
    rewrite.addOriginal(pos, source.size() - pos);
    return rewrite.commit(path);
}

} // namespace lorvane
