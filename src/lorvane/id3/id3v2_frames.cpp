/*
 * Reads the ID3v2 tag at the start of a file into a list of frames, and writes single frames back
 * in a given version's layout. ReadId3v2Frames reads the 10-byte header and sizes the tag with
 * Id3v2TagSize. It then reads the body, undoes whole-tag unsynchronisation and skips an extended
 * header, and hands the rest to WalkFrames, which splits it into Id3Frame records. Each frame
 * keeps its stored body for SerializeId3Frame, plus a readable content copy without group or
 * length prefixes.
 */
#include "lorvane/id3/id3v2_frames.h"

namespace lorvane {
namespace {

// The walk stops after this many frames even when the body holds more.
constexpr std::size_t kMaxFrames = 100000;

// Drops each 0x00 that directly follows 0xFF and copies every other byte. FF 00 E0 becomes FF E0,
// and FF 00 00 becomes FF 00, because the skipped zero is not looked at again.
std::vector<std::uint8_t> Deunsynchronise(ByteView data) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        out.push_back(data.at(i));
        if (data.at(i) == 0xFF && i + 1 < data.size() && data.at(i + 1) == 0x00)
            ++i;
    }
    return out;
}

bool IsIdChar(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first byte must be an upper-case letter and the rest upper-case letters or digits, so a zero
// byte of padding never reads as an id.
bool IsFrameId(ByteView body, std::size_t pos, std::size_t idLength) {
    if (!body.has(pos, idLength) || body.at(pos) < 'A' || body.at(pos) > 'Z')
        return false;
    for (std::size_t i = 1; i < idLength; ++i)
        if (!IsIdChar(body.at(pos + i)))
            return false;
    return true;
}

// Where a frame may end: at the end of the frames, at padding, or at the next frame's header.
bool IsFrameBoundary(ByteView body, std::size_t pos) {
    return pos == body.size() || (pos < body.size() && body.at(pos) == 0) || IsFrameId(body, pos, 4);
}

// ID3v2.4 sizes are synchsafe, but some writers stored plain numbers: the plain reading is taken
// only when the synchsafe one lands on no frame boundary and the plain one does.
std::size_t V4FrameSize(ByteView body, std::size_t pos) {
    // Size bytes 00 00 01 00 read as 128 synchsafe and 256 plain. If padding or a frame id lies
    // 256 bytes past this header and none lies 128 bytes past it, the frame is taken as 256 bytes
    // long.
    std::size_t safe = body.synchsafe32(pos + 4);
    std::size_t plain = body.u32be(pos + 4);
    if (safe == plain || plain > body.size())
        return safe;
    std::size_t start = pos + 10;
    bool safeFits = safe <= body.size() - start && IsFrameBoundary(body, start + safe);
    bool plainFits = plain <= body.size() - start && IsFrameBoundary(body, start + plain);
    // When both readings or neither land on a boundary, the synchsafe one stands.
    return !safeFits && plainFits ? plain : safe;
}

void WalkFrames(ByteView body, Id3TagData& tag) {
    const std::uint8_t v = tag.version;
    // ID3v2.2 frame headers are a 3-character id and a 3-byte size with no flags; later versions
    // use a 4-byte id, a 4-byte size and two flag bytes.
    const std::size_t headerLength = v == 2 ? 6 : 10;
    const std::size_t idLength = v == 2 ? 3 : 4;
    const bool tagUnsync = (tag.headerFlags & 0x80) != 0;
    std::size_t pos = 0;
    // Each pass takes one header and its body. The loop ends at a byte that starts no id (padding
    // or damage), at a size running past the body, or at the frame cap.
    while (body.has(pos, headerLength) && tag.frames.size() < kMaxFrames) {
        if (!IsFrameId(body, pos, idLength))
            break;
        std::size_t size = v == 2   ? body.u24be(pos + 3)
                           : v == 3 ? body.u32be(pos + 4)
                                    : V4FrameSize(body, pos);
        // The size is compared with what remains after the header, so pos + headerLength + size is
        // never formed for a frame that does not fit.
        if (size > body.size() - pos - headerLength)
            break;
        Id3Frame frame;
        frame.id = body.str(pos, idLength);
        ByteView stored = body.sub(pos + headerLength, size);
        if (v >= 3) {
            frame.flags[0] = body.at(pos + 8);
            frame.flags[1] = body.at(pos + 9);
        }
        // In ID3v2.4 either the frame's flag or the tag's flag marks the frame unsynchronised. The
        // flag is cleared because the body now holds plain bytes.
        if (v == 4 && ((frame.flags[1] & 0x02) || tagUnsync)) {
            frame.body = Deunsynchronise(stored);
            frame.flags[1] &= static_cast<std::uint8_t>(~0x02);
        } else {
            frame.body = stored.bytes();
        }
        ByteView content(frame.body);
        bool opaque = false;
        // Compressed or encrypted frames keep their body for writing back but get no content.
        // Prefix bytes are skipped so content starts at the frame's data.
        if (v == 3) {
            opaque = (frame.flags[1] & 0xC0) != 0; // compressed or encrypted
            if (frame.flags[1] & 0x20)
                content = content.sub(1); // group identifier
        } else if (v == 4) {
            opaque = (frame.flags[1] & 0x0C) != 0;
            if (frame.flags[1] & 0x40)
                content = content.sub(1);
            if (frame.flags[1] & 0x01)
                content = content.sub(4); // data length indicator
        }
        if (!opaque)
            frame.content = content.bytes();
        tag.frames.push_back(std::move(frame));
        pos += headerLength + size;
    }
}

} // namespace

std::uint64_t Id3v2TagSize(ByteView header, std::uint64_t fileSize) {
    // The synchsafe field counts the bytes after the header. Bytes 00 00 02 01 give 257, so the
    // tag is 267 bytes, or 277 with a footer (flag 0x10).
    std::uint64_t size = std::uint64_t(header.synchsafe32(6)) + 10;
    if (header.at(5) & 0x10)
        size += 10;
    return size > fileSize ? 0 : size;
}

bool ReadId3v2Frames(const ByteSource& source, Id3TagData& tag) {
    tag = Id3TagData();
    std::vector<std::uint8_t> headerBytes;
    if (!source.readExact(0, 10, headerBytes))
        return false;
    ByteView header(headerBytes);
    // A file without a tag is still a successful read, with exists left false.
    if (!header.startsWith("ID3"))
        return true;
    tag.exists = true;
    tag.version = header.at(3);
    tag.headerFlags = header.at(5);
    tag.size = Id3v2TagSize(header, source.size());
    if (tag.version < 2 || tag.version > 4 || tag.size == 0)
        return true;
    if (tag.version == 2 && (tag.headerFlags & 0x40))
        return true; // ID3v2.2 compression was never defined: nothing can be read
    std::uint64_t bodySize = tag.size - 10 - ((tag.headerFlags & 0x10) ? 10 : 0);
    if (bodySize > kMaxTagBytes)
        return true;
    std::vector<std::uint8_t> raw;
    if (!source.readExact(10, static_cast<std::size_t>(bodySize), raw))
        return true;
    // Set only once the whole body is in memory; every return above leaves it false.
    tag.complete = true;
    // Whole-tag unsynchronisation (ID3v2.2/2.3) is undone before the walk; ID3v2.4 does it per frame.
    if (tag.version < 4 && (tag.headerFlags & 0x80))
        raw = Deunsynchronise(ByteView(raw));
    ByteView body(raw);
    if (tag.version >= 3 && (tag.headerFlags & 0x40)) {
        // An ID3v2.3 extended header size leaves out its own 4 size bytes, while the ID3v2.4
        // synchsafe size counts them, so the +4 applies only to version 3.
        std::size_t skip =
            tag.version == 3 ? std::size_t(body.u32be(0)) + 4 : std::size_t(body.synchsafe32(0));
        body = body.sub(skip);
    }
    WalkFrames(body, tag);
    return true;
}

// Writes the id and the body's length (3 bytes for version 2, synchsafe for 4, plain 32-bit for
// 3), then the two flag bytes except in version 2, then the body.
std::vector<std::uint8_t> SerializeId3Frame(const Id3Frame& frame, std::uint8_t version) {
    std::vector<std::uint8_t> out;
    PutText(out, frame.id);
    auto size = static_cast<std::uint32_t>(frame.body.size());
    if (version == 2) {
        PutU24be(out, size);
    } else {
        if (version == 4)
            PutSynchsafe32(out, size);
        else
            PutU32be(out, size);
        out.push_back(frame.flags[0]);
        out.push_back(frame.flags[1]);
    }
    out.insert(out.end(), frame.body.begin(), frame.body.end());
    return out;
}

} // namespace lorvane
