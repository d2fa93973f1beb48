#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/tag_fields.h"

namespace lorvane {

// A Vorbis comment block (Ogg Vorbis comment header, FLAC VORBIS_COMMENT): the vendor string and
// every "NAME=value" field as stored, so that a save changes only the fields it sets.
class VorbisComment {
public:
    // Parses vendor and fields from data (without the Ogg packet's 7-byte type and name). False
    // when the data is damaged; the fields read up to the damage are kept.
    bool Parse(ByteView data);
    std::vector<std::uint8_t> Serialize() const;

    const std::string& Vendor() const { return vendor_; }
    const std::vector<std::string>& Fields() const { return fields_; }
    // The first value of a field (name compared without regard to case), trimmed, as UTF-8.
    std::string Get(const std::string& name) const;
    // Replaces the field's values with one (at the place of the first), or removes them all when
    // value is empty.
    void Set(const std::string& name, const std::string& value);

private:
    std::string vendor_;
    std::vector<std::string> fields_;
};

// The fields the player shows and edits, read from a comment block with their fallbacks; the year
// is the DATE field.
TagFields ReadVorbisFields(const VorbisComment& comment);
// Writes into comment the fields of wanted that differ from what comment holds now.
void ApplyVorbisFields(VorbisComment& comment, const TagFields& wanted);

} // namespace lorvane
