#include "lorvane/ogg/ogg_opus.h"

#include <algorithm>

#include "lorvane/ogg/ogg_header_packets.h"

namespace lorvane {
namespace {

constexpr std::size_t kHeadLength = 19;     // RFC 7845 section 5.1, channel mapping family 0
constexpr std::size_t kTagsMagicLength = 8; // "OpusTags"

bool IsOpusHead(const std::vector<std::uint8_t>& packet) {
    ByteView v(packet);
    // Only the major version (upper four bits) decides whether the header can be read.
    return v.startsWith("OpusHead") && v.size() >= kHeadLength && (v.at(8) >> 4) == 0 && v.at(9) != 0;
}

bool IsOpusTags(const std::vector<std::uint8_t>& packet) {
    return ByteView(packet).startsWith("OpusTags");
}

} // namespace

void TOggOpus::Reset() {
    *this = TOggOpus();
}

bool TOggOpus::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TOggOpus::Read(const ByteSource& source) {
    Reset();
    OggHeaderPackets h;
    if (!ReadOggHeaderPackets(source, OggStreamStart(source), 2, h) || h.packets.empty() ||
        !IsOpusHead(h.packets[0]))
        return false;
    ByteView head(h.packets[0]);
    channels_ = head.at(9);
    preSkip_ = static_cast<std::uint16_t>(head.u16le(10));
    inputSampleRate_ = head.u32le(12);
    outputGainQ8_ = static_cast<std::int16_t>(head.u16le(16));
    if (h.packets.size() >= 2 && IsOpusTags(h.packets[1]))
        TakeComment(ByteView(h.packets[1]).sub(kTagsMagicLength));
    return true;
}

bool TOggOpus::SaveTag(const std::string& path) const {
    auto source = FileSource::open(path);
    if (!source)
        return false;
    OggHeaderPackets h;
    if (!ReadOggHeaderPackets(*source, OggStreamStart(*source), 2, h) || !h.complete ||
        !IsOpusHead(h.packets[0]) || !IsOpusTags(h.packets[1]))
        return false;

    const ByteView old = ByteView(h.packets[1]).sub(kTagsMagicLength);
    VorbisComment comment;
    if (!comment.Parse(old))
        return false; // a damaged comment is never replaced by the part of it that could be read
    // Data after the fields (RFC 7845 section 5.2) is kept when the fields re-serialize to exactly
    // the bytes they were read from, so where it starts is known.
    const std::vector<std::uint8_t> asRead = comment.Serialize();
    std::vector<std::uint8_t> trailing;
    if (old.has(0, asRead.size()) && std::equal(asRead.begin(), asRead.end(), old.data()))
        trailing = old.sub(asRead.size()).bytes();
    ApplyEdits(comment);

    std::vector<std::uint8_t> packet{'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
    const std::vector<std::uint8_t> body = comment.Serialize();
    packet.insert(packet.end(), body.begin(), body.end());
    packet.insert(packet.end(), trailing.begin(), trailing.end());
    return RewriteOggHeaderPackets(*source, h, {packet}, path);
}

} // namespace lorvane
