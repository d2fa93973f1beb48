/*
 * Reads the stream figures and comment of an Ogg Vorbis file, and writes the comment back. Read
 * takes the first header packets past any ID3v2 tag, hands the comment header to VorbisCommentTag,
 * and takes the sample count from the last page's granule position. Duration, BitRate and Valid
 * derive from the stored figures. SaveTag replaces the comment packet through
 * RewriteOggHeaderPackets.
 */
#include "lorvane/ogg/ogg_vorbis.h"

#include <cmath>

#include "lorvane/ogg/ogg_header_packets.h"
#include "lorvane/ogg/ogg_page.h"
#include "lorvane/toolkit/file_rewrite.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

bool IsVorbisPacket(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
    ByteView v(packet);
    return v.at(0) == type && v.startsWith("vorbis", 1);
}

std::uint64_t LastGranule(const ByteSource& source, std::uint32_t serial, std::uint64_t from) {
    const std::uint64_t size = source.size();
    // Larger than the largest page (27 + 255 header bytes and 255 × 255 body bytes), so the last
    // page's header falls inside the window.
    const std::uint64_t window = 65536 + 282;
    std::uint64_t start = size > window ? size - window : 0;
    // The scan never reaches back into the header pages already read.
    if (start < from)
        start = from;
    std::vector<std::uint8_t> tail;
    if (!source.readAt(start, static_cast<std::size_t>(size - start), tail))
        return 0;
    ByteView t(tail);
    // Scans backwards from the last place a 27-byte header fits. The first page of this stream
    // whose granule is not all ones gives the sample count.
    for (std::size_t i = t.size() >= 27 ? t.size() - 27 + 1 : 0; i-- > 0;) {
        if (t.startsWith("OggS", i) && t.at(i + 4) == 0 && t.u32le(i + 14) == serial) {
            std::uint64_t g = t.u64le(i + 6);
            if (g != ~std::uint64_t(0))
                return g;
        }
    }
    return 0;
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
    const std::uint64_t id3 = OggStreamStart(source);
    OggHeaderPackets h;
    if (!ReadOggHeaderPackets(source, id3, 3, h) || h.packets.empty() || !IsVorbisPacket(h.packets[0], 1) ||
        h.packets[0].size() < 30) {
        Reset();
        return false;
    }
    ByteView ident(h.packets[0]);
    fileSize_ = source.size();
    id3v2Size_ = id3;
    channels_ = ident.at(11);
    sampleRate_ = ident.u32le(12);
    // A signed field, where zero or negative means no nominal rate. Bits per second become rounded
    // kbit/s, so 128000 gives 128.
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
    // Bytes per second divided by 125 gives kbit/s, so 1,600,000 bytes over 100 s give 128.
    return static_cast<std::uint32_t>(std::lround(double(data) / d / 125));
}

bool TOggVorbis::Valid() const {
    return (channels_ == 1 || channels_ == 2) && sampleRate_ != 0 && Duration() > 0.1 && BitRate() != 0;
}

bool TOggVorbis::SaveTag(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    OggHeaderPackets h;
    if (!ReadOggHeaderPackets(*source, OggStreamStart(*source), 3, h) || !h.complete ||
        !IsVorbisPacket(h.packets[0], 1) || !IsVorbisPacket(h.packets[1], 3) ||
        !IsVorbisPacket(h.packets[2], 5))
        return false;

    VorbisComment comment;
    comment.Parse(ByteView(h.packets[1]).sub(7));
    ApplyEdits(comment);
    std::vector<std::uint8_t> packet{3, 'v', 'o', 'r', 'b', 'i', 's'};
    auto body = comment.Serialize();
    packet.insert(packet.end(), body.begin(), body.end());
    packet.push_back(1); // framing bit
    // Every packet after the first is replaced, so the setup packet is passed along as it was
    // read.
    return RewriteOggHeaderPackets(*source, h, {packet, h.packets[2]}, path);
}

} // namespace lorvane
