#include "lorvane/ogg/ogg_vorbis.h"

#include <cmath>

#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/ogg/ogg_page.h"
#include "lorvane/toolkit/file_rewrite.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

constexpr std::size_t kMaxHeaderPages = 4096;

// The three Vorbis header packets and where the pages that carry them lie.
struct VorbisHeaders {
    std::uint64_t start = 0; // first page
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<OggPage> pages; // the pages that hold the three packets
    std::uint64_t end = 0;      // first byte after those pages
    bool complete = false;      // all three packets were read and the third ends its page
};

// Gathers the first three packets of the stream that starts at offset, page by page, so that a
// comment spanning several pages reads whole.
bool ReadHeaders(const ByteSource& source, std::uint64_t offset, VorbisHeaders& h) {
    h.start = offset;
    OggPage first;
    if (!ReadOggPage(source, offset, first))
        return false;
    std::vector<std::uint8_t> current;
    std::uint64_t pos = offset;
    std::size_t total = 0;
    while (h.packets.size() < 3 && h.pages.size() < kMaxHeaderPages) {
        OggPage page;
        if (!ReadOggPage(source, pos, page) || page.serial != first.serial)
            break;
        std::vector<std::uint8_t> body;
        if (!source.readExact(pos + page.headerLength(), static_cast<std::size_t>(page.bodyLength()), body))
            return false;
        std::size_t at = 0;
        for (std::uint8_t v : page.lacing) {
            if (h.packets.size() < 3) {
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
        if (total > kMaxValueBytes + 65536)
            break;
    }
    h.end = pos;
    h.complete =
        h.packets.size() == 3 && !h.pages.empty() && h.pages.back().lacing.back() < 255 && current.empty();
    return true;
}

bool IsVorbisPacket(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
    ByteView v(packet);
    return v.at(0) == type && v.startsWith("vorbis", 1);
}

std::uint64_t LastGranule(const ByteSource& source, std::uint32_t serial, std::uint64_t from) {
    const std::uint64_t size = source.size();
    const std::uint64_t window = 65536 + 282;
    std::uint64_t start = size > window ? size - window : 0;
    if (start < from)
        start = from;
    std::vector<std::uint8_t> tail;
    if (!source.readAt(start, static_cast<std::size_t>(size - start), tail))
        return 0;
    ByteView t(tail);
    for (std::size_t i = t.size() >= 27 ? t.size() - 27 + 1 : 0; i-- > 0;) {
        if (t.startsWith("OggS", i) && t.at(i + 4) == 0 && t.u32le(i + 14) == serial) {
            std::uint64_t g = t.u64le(i + 6);
            if (g != ~std::uint64_t(0))
                return g;
        }
    }
    return 0;
}

std::uint64_t Id3v2SizeAtStart(const ByteSource& source) {
    std::vector<std::uint8_t> header;
    if (!source.readExact(0, 10, header) || !ByteView(header).startsWith("ID3"))
        return 0;
    return Id3v2TagSize(ByteView(header), source.size());
}

} // namespace

void TOggVorbis::Reset() {
    *this = TOggVorbis();
}

bool TOggVorbis::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TOggVorbis::Read(const ByteSource& source) {
    Reset();
    std::uint64_t id3 = Id3v2SizeAtStart(source);
    VorbisHeaders h;
    if (!ReadHeaders(source, id3, h) || h.packets.empty() || !IsVorbisPacket(h.packets[0], 1) ||
        h.packets[0].size() < 30) {
        Reset();
        return false;
    }
    ByteView ident(h.packets[0]);
    fileSize_ = source.size();
    id3v2Size_ = id3;
    channels_ = ident.at(11);
    sampleRate_ = ident.u32le(12);
    std::int32_t nominal = static_cast<std::int32_t>(ident.u32le(20));
    nominalBitRate_ = nominal > 0 ? static_cast<std::uint32_t>(std::lround(nominal / 1000.0)) : 0;
    if (h.packets.size() >= 2 && IsVorbisPacket(h.packets[1], 3)) {
        TakeComment(ByteView(h.packets[1]).sub(7));
    }
    samples_ = LastGranule(source, h.pages.front().serial, h.end);
    return true;
}

std::string TOggVorbis::ChannelText() const {
    return channels_ == 1 ? "Mono" : channels_ == 2 ? "Stereo" : "Unknown";
}

double TOggVorbis::Duration() const {
    if (samples_ > 0 && sampleRate_ != 0)
        return double(samples_) / sampleRate_;
    std::uint64_t data = fileSize_ > id3v2Size_ ? fileSize_ - id3v2Size_ : 0;
    if (nominalBitRate_ > 0 && channels_ > 0)
        return double(data) / nominalBitRate_ / channels_ / 125 * 2;
    return 0;
}

std::uint32_t TOggVorbis::BitRate() const {
    double d = Duration();
    if (d <= 0)
        return 0;
    std::uint64_t data = fileSize_ > id3v2Size_ ? fileSize_ - id3v2Size_ : 0;
    return static_cast<std::uint32_t>(std::lround(double(data) / d / 125));
}

bool TOggVorbis::Valid() const {
    return (channels_ == 1 || channels_ == 2) && sampleRate_ != 0 && Duration() > 0.1 && BitRate() != 0;
}

bool TOggVorbis::SaveTag(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    const std::uint64_t id3 = Id3v2SizeAtStart(*source);
    VorbisHeaders h;
    if (!ReadHeaders(*source, id3, h) || !h.complete || !IsVorbisPacket(h.packets[0], 1) ||
        !IsVorbisPacket(h.packets[1], 3) || !IsVorbisPacket(h.packets[2], 5))
        return false;
    // The identification header must sit alone on the first page.
    if (h.pages.size() < 2 || h.pages[0].lacing.size() != 1)
        return false;

    VorbisComment comment;
    comment.Parse(ByteView(h.packets[1]).sub(7));
    ApplyEdits(comment);
    std::vector<std::uint8_t> packet{3, 'v', 'o', 'r', 'b', 'i', 's'};
    auto body = comment.Serialize();
    packet.insert(packet.end(), body.begin(), body.end());
    packet.push_back(1); // framing bit

    const OggPage& firstPage = h.pages[0];
    const std::uint32_t serial = firstPage.serial;
    auto newPages =
        PaginateOggPackets({packet, h.packets[2]}, serial, firstPage.sequence + 1, h.pages.back().granule);
    const std::int64_t shift =
        static_cast<std::int64_t>(newPages.size()) - static_cast<std::int64_t>(h.pages.size() - 1);

    FileRewrite rewrite;
    rewrite.addOriginal(0, firstPage.offset + firstPage.totalLength());
    for (auto& page : newPages)
        rewrite.addBytes(std::move(page));
    if (shift == 0) {
        rewrite.addOriginal(h.end, source->size() - h.end);
        return rewrite.commit(path);
    }
    // The following pages of this stream get new sequence numbers and checksums; anything that
    // is not a page of it (another chained stream, trailing bytes) is copied as it stands.
    std::uint64_t pos = h.end;
    std::vector<std::uint8_t> body2;
    while (pos < source->size()) {
        OggPage page;
        if (!ReadOggPage(*source, pos, page) || page.serial != serial)
            break;
        page.sequence = static_cast<std::uint32_t>(static_cast<std::int64_t>(page.sequence) + shift);
        std::vector<std::uint8_t> header = OggPageHeader(page, 0);
        if (!source->readExact(pos + page.headerLength(), static_cast<std::size_t>(page.bodyLength()), body2))
            return false;
        std::uint32_t crc = OggCrc(0, header.data(), header.size());
        crc = OggCrc(crc, body2.data(), body2.size());
        for (int k = 0; k < 4; ++k)
            header[22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
        rewrite.addBytes(std::move(header));
        rewrite.addOriginal(pos + page.headerLength(), page.bodyLength());
        pos += page.totalLength();
    }
    rewrite.addOriginal(pos, source->size() - pos);
    return rewrite.commit(path);
}

} // namespace lorvane
