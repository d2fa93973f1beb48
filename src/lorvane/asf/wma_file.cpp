/*
 * Reads a file's ASF Header Object into a Slots record. Stream figures come from the file and
 * stream properties, and text comes from the content description and extended content objects,
 * with a later object overwriting an earlier one. Read returns false only when the first 30 bytes
 * or the whole header cannot be read. A file that is not ASF, has an unusable header or has
 * implausible figures reads as true with Valid() false.
 */
#include "lorvane/asf/wma_file.h"

#include <array>
#include <cstring>
#include <vector>

#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

using Guid = std::array<std::uint8_t, 16>;

// GUIDs as stored: the first three groups little-endian.
constexpr Guid kHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                    0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                      0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kExtendedContent = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                   0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr Guid kAudioMedia = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                              0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

// Caps the object walk whatever count the header claims.
constexpr std::uint32_t kMaxObjects = 4096;
constexpr std::size_t kMaxStringBytes = 500; // 250 characters: these values are shown, never written back
// Indices match Slots::text and the order Read copies them in: title, artist, album, track, year,
// genre, comment.
constexpr const char* kSlotNames[] = {"WM/TITLE", "WM/AUTHOR", "WM/ALBUMTITLE", "WM/TRACK",
                                      "WM/YEAR",  "WM/GENRE",  "WM/DESCRIPTION"};

// Is false when fewer than 16 bytes remain at o.
bool IsGuid(ByteView b, std::size_t o, const Guid& g) {
    return b.has(o, 16) && std::memcmp(b.data() + o, g.data(), 16) == 0;
}

// Lengths are in bytes and capped at kMaxStringBytes.
std::string WideText(ByteView b, std::size_t o, std::size_t length) {
    return Utf16ToUtf8(b.sub(o, length < kMaxStringBytes ? length : kMaxStringBytes), false);
}

struct Slots {
    std::string text[7];
    std::uint32_t maxBitRate = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0, byteRate = 0;
};

// Offsets are relative to the object's start. The object's GUID and its 64-bit size take the first
// 24 bytes.
void ReadObject(ByteView o, Slots& s) {
    if (IsGuid(o, 0, kFileProperties)) {
        s.maxBitRate = o.u32le(100);
    } else if (IsGuid(o, 0, kStreamProperties) && IsGuid(o, 24, kAudioMedia) && s.channels == 0) {
        s.channels = static_cast<std::uint16_t>(o.u16le(80));
        s.sampleRate = o.u32le(82);
        s.byteRate = o.u32le(86);
    } else if (IsGuid(o, 0, kContentDescription)) {
        // Five 16-bit byte lengths sit at 24 to 33, and their strings follow back to back from 34.
        // Only strings 0, 1 and 3 fill slots.
        std::size_t lengths[5];
        for (std::size_t i = 0; i < 5; ++i)
            lengths[i] = o.u16le(24 + 2 * i);
        std::size_t pos = 34;
        std::string texts[5];
        for (std::size_t i = 0; i < 5; ++i) {
            texts[i] = WideText(o, pos, lengths[i]);
            pos += lengths[i];
        }
        s.text[0] = texts[0];
        s.text[1] = texts[1];
        s.text[6] = texts[3];
    } else if (IsGuid(o, 0, kExtendedContent)) {
        // There is a 16-bit descriptor count at 24. Each descriptor holds a name length, a UTF-16
        // name, a 16-bit type, a value length and the value. Only type 0 values are used, matched
        // by upper-cased trimmed name.
        std::uint32_t count = o.u16le(24);
        std::size_t pos = 26;
        for (std::uint32_t i = 0; i < count && o.has(pos, 2); ++i) {
            std::size_t nameLength = o.u16le(pos);
            std::string name = ToUpperAscii(Trim(Utf16ToUtf8(o.sub(pos + 2, nameLength), false)));
            pos += 2 + nameLength;
            std::uint32_t type = o.u16le(pos);
            std::size_t valueLength = o.u16le(pos + 2);
            pos += 4;
            if (!o.has(pos, valueLength))
                break;
            if (type == 0)
                for (int slot = 0; slot < 7; ++slot)
                    if (name == kSlotNames[slot])
                        s.text[slot] = WideText(o, pos, valueLength);
            pos += valueLength;
        }
    }
}

} // namespace

void TWMAfile::Reset() {
    *this = TWMAfile();
}

bool TWMAfile::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TWMAfile::Read(const ByteSource& source) {
    Reset();
    fileSize_ = source.size();
    std::vector<std::uint8_t> bytes;
    if (!source.readAt(0, 30, bytes))
        return false;
    ByteView head(bytes);
    if (!IsGuid(head, 0, kHeader))
        return true;
    // Header objects all lie inside the Header Object: read it whole, bounded.
    std::uint64_t headerSize = head.u64le(16);
    std::uint32_t count = head.u32le(24);
    // A size too small for the 30-byte head, or above kMaxTagBytes, counts as not ASF rather than
    // as an error.
    if (headerSize < 30 || headerSize > kMaxTagBytes)
        return true;
    if (!source.readAt(0, static_cast<std::size_t>(headerSize), bytes))
        return false;
    ByteView header(bytes);
    Slots s;
    std::size_t pos = 30;
    for (std::uint32_t i = 0; i < count && i < kMaxObjects && header.has(pos, 24); ++i) {
        std::uint64_t size = header.u64le(pos + 16);
        // The object must have room for its own GUID and size, and must end inside the header.
        if (size < 24 || size > header.size() - pos)
            break; // a damaged object ends the walk; what was read stays
        ReadObject(header.sub(pos, static_cast<std::size_t>(size)), s);
        pos += static_cast<std::size_t>(size);
    }
    // The stream figures must fall in these ranges before any value is kept.
    bool valid = s.maxBitRate > 0 && s.maxBitRate < 320000 && (s.channels == 1 || s.channels == 2) &&
                 s.sampleRate >= 8000 && s.sampleRate <= 96000 && s.byteRate > 0 && s.byteRate < 40000;
    if (!valid)
        return true;
    valid_ = true;
    channels_ = static_cast<std::uint8_t>(s.channels);
    sampleRate_ = s.sampleRate;
    // Estimated from file size and maximum bit rate. Example: 4,000,000 bytes at 128000 give
    // 4,000,000 * 8 / 128000 = 250 s.
    duration_ = double(fileSize_) * 8 / s.maxBitRate;
    // Integer kbit/s. Example: 16000 bytes/s give 128.
    bitRate_ = s.byteRate * 8 / 1000;
    fields_.title = Trim(s.text[0]);
    fields_.artist = Trim(s.text[1]);
    fields_.album = Trim(s.text[2]);
    fields_.track = ParseTrackNumber(Trim(s.text[3])).value_or(0);
    fields_.year = Trim(s.text[4]);
    fields_.genre = Trim(s.text[5]);
    fields_.comment = Trim(s.text[6]);
    return true;
}

std::string TWMAfile::ChannelText() const {
    return channels_ == 1 ? "Mono" : channels_ == 2 ? "Stereo" : "Unknown";
}

} // namespace lorvane
