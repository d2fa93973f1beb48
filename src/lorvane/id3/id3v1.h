#pragma once

#include <cstdint>
#include <string>

#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/tag_fields.h"

namespace lorvane {

// The 128-byte ID3v1/ID3v1.1 tag at the end of a file.
class TID3v1 {
public:
    void Reset();
    // True when the last 128 bytes could be read, whether or not they hold a tag.
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    bool RemoveFromFile(const std::string& path);
    bool SaveToFile(const std::string& path);

    bool Exists() const { return exists_; }
    // No field set: what a tag the file lacks holds after an untouched edit.
    bool IsEmpty() const { return fields_ == TagFields() && genreId_ == 255; }
    std::uint8_t Version() const { return version_; }
    // The genre is the name of the genre ID ("" for none).
    const TagFields& Fields() const { return fields_; }
    // Cuts each text to its place in the tag; a track above 255 does not fit and is taken as none.
    // The genre is left alone: it is set by its ID.
    void SetFields(const TagFields& fields);
    std::uint8_t GenreID() const { return genreId_; }
    void SetGenreID(std::uint8_t id);

private:
    bool exists_ = false;
    std::uint8_t version_ = 1;
    TagFields fields_;
    std::uint8_t genreId_ = 255;
};

} // namespace lorvane
