#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/pictures/picture_info.h"
#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/tag_fields.h"

namespace lorvane {

// The text fields of an ID3v2 tag. A save rewrites only the frames of these fields, and only
// those whose value changed; every other frame (pictures, lyrics, private data) stays as it was.
class TID3v2 {
public:
    void Reset();
    // True when the file could be opened and its first 10 bytes read, whether or not it has a tag.
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    bool SaveToFile(const std::string& path) const;

    bool Exists() const { return exists_; }
    // No field set and no picture to write: what a tag the file lacks holds after an untouched edit.
    bool IsEmpty() const {
        return f_.common == TagFields() && f_.composer.empty() && f_.encoder.empty() &&
               f_.copyright.empty() && f_.language.empty() && f_.link.empty() &&
               (!pictures_ || pictures_->empty());
    }
    std::uint8_t Version() const { return version_; }
    std::uint64_t Size() const { return size_; }
    const TagFields& Fields() const { return f_.common; }
    // The track frame's text as read ("3/12"); Fields() holds its number.
    const std::string& TrackString() const { return f_.trackText; }
    const std::string& Composer() const { return f_.composer; }
    const std::string& Encoder() const { return f_.encoder; }
    const std::string& Copyright() const { return f_.copyright; }
    const std::string& Language() const { return f_.language; }
    const std::string& Link() const { return f_.link; }

    // Trims each text; a track above 65535 does not fit and is taken as none.
    void SetFields(const TagFields& fields);
    void SetComposer(const std::string& v);
    void SetEncoder(const std::string& v);
    void SetCopyright(const std::string& v);
    void SetLanguage(const std::string& v);
    void SetLink(const std::string& v);
    // The next saves replace every attached picture of the tag with these, in this order.
    void ReplacePictures(std::vector<TPictureInfo> pictures) { pictures_ = std::move(pictures); }
    // The next saves replace every TXXX frame of this description (in any letter case) with one
    // holding value, or remove them when value is empty.
    void SetUserText(const std::string& description, const std::string& value) {
        userTexts_.emplace_back(description, value);
    }

    struct AllFields {
        TagFields common;
        std::string trackText, composer, encoder, copyright, language, link;
    };

private:
    bool exists_ = false;
    std::uint8_t version_ = 0;
    std::uint64_t size_ = 0;
    AllFields f_;
    std::optional<std::vector<TPictureInfo>> pictures_;
    std::vector<std::pair<std::string, std::string>> userTexts_;
};

} // namespace lorvane
