/*
 * Parses, serializes and edits a Vorbis comment block, kept as a vendor string and a list of raw
 * "NAME=value" fields. Get and Set work on that list by upper-cased name. ReadVorbisFields and
 * ApplyVorbisFields map it to the TagFields the player edits, writing back only the fields whose
 * value changed.
 */
#include "lorvane/ogg/vorbis_comment.h"

#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

std::string NameOf(const std::string& field) {
    // The whole field is taken as the name when it has no '='.
    return ToUpperAscii(field.substr(0, field.find('=')));
}

} // namespace

bool VorbisComment::Parse(ByteView data) {
    vendor_.clear();
    fields_.clear();
    std::size_t pos = 0;
    // Layout: a 4-byte little-endian vendor length and the vendor bytes, then a 4-byte field
    // count, then each field's 4-byte length and bytes.
    std::uint32_t vendorLength = data.u32le(pos);
    if (!data.has(4, vendorLength))
        return false;
    vendor_ = data.str(4, vendorLength);
    pos = 4 + std::size_t(vendorLength);
    if (!data.has(pos, 4))
        return false;
    std::uint32_t count = data.u32le(pos);
    pos += 4;
    // Each field takes at least its 4-byte length: a count beyond that is a lie.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!data.has(pos, 4))
            return false;
        std::uint32_t length = data.u32le(pos);
        pos += 4;
        // A field longer than kMaxValueBytes ends parsing as damaged.
        if (!data.has(pos, length) || length > kMaxValueBytes)
            return false;
        fields_.push_back(data.str(pos, length));
        pos += length;
    }
    return true;
}

std::vector<std::uint8_t> VorbisComment::Serialize() const {
    std::vector<std::uint8_t> out;
    PutU32le(out, static_cast<std::uint32_t>(vendor_.size()));
    PutText(out, vendor_);
    PutU32le(out, static_cast<std::uint32_t>(fields_.size()));
    for (const std::string& field : fields_) {
        PutU32le(out, static_cast<std::uint32_t>(field.size()));
        PutText(out, field);
    }
    return out;
}

std::string VorbisComment::Get(const std::string& name) const {
    const std::string wanted = ToUpperAscii(name);
    for (const std::string& field : fields_) {
        std::size_t eq = field.find('=');
        // Spaces around the name are ignored here, and a field without '=' never matches.
        if (eq != std::string::npos && ToUpperAscii(Trim(field.substr(0, eq))) == wanted)
            return Trim(Decode8Bit(field.substr(eq + 1)));
    }
    return {};
}

void VorbisComment::Set(const std::string& name, const std::string& value) {
    const std::string wanted = ToUpperAscii(name);
    std::vector<std::string> kept;
    bool placed = false;
    for (std::string& field : fields_) {
        // Example: fields ARTIST=A, TITLE=x, artist=B and Set("Artist", "C") leave ARTIST=C,
        // TITLE=x. The later duplicate is dropped.
        if (field.find('=') == std::string::npos || NameOf(field) != wanted) {
            kept.push_back(std::move(field));
        } else if (!placed && !value.empty()) {
            kept.push_back(wanted + "=" + value);
            placed = true;
        }
    }
    if (!placed && !value.empty())
        kept.push_back(wanted + "=" + value);
    fields_ = std::move(kept);
}

TagFields ReadVorbisFields(const VorbisComment& c) {
    TagFields f;
    f.title = c.Get("TITLE");
    f.artist = c.Get("ARTIST");
    if (f.artist.empty())
        f.artist = c.Get("PERFORMER");
    f.album = c.Get("ALBUM");
    // A missing or unreadable number gives 0, and values above 65535 are capped.
    f.track = std::min<std::uint32_t>(ParseTrackNumber(c.Get("TRACKNUMBER")).value_or(0), 65535);
    f.year = c.Get("DATE");
    f.genre = c.Get("GENRE");
    f.comment = c.Get("COMMENT");
    if (f.comment.empty())
        f.comment = c.Get("DESCRIPTION");
    return f;
}

void ApplyVorbisFields(VorbisComment& c, const TagFields& wanted) {
    // Compared with the values as read, fallbacks included. An artist taken from PERFORMER and
    // left unchanged writes nothing. A changed one sets ARTIST and leaves PERFORMER in place.
    TagFields now = ReadVorbisFields(c);
    auto apply = [&c](const char* name, const std::string& current, const std::string& value) {
        if (current != value)
            c.Set(name, Trim(value));
    };
    apply("TITLE", now.title, wanted.title);
    apply("ARTIST", now.artist, wanted.artist);
    apply("ALBUM", now.album, wanted.album);
    if (now.track != wanted.track)
        c.Set("TRACKNUMBER", wanted.track ? std::to_string(wanted.track) : std::string());
    apply("DATE", now.year, wanted.year);
    apply("GENRE", now.genre, wanted.genre);
    apply("COMMENT", now.comment, wanted.comment);
}

} // namespace lorvane
