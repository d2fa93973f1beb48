#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lorvane/pictures/picture_info.h"
#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/tag_fields.h"

namespace lorvane {

// An APE tag (1.0 or 2.0) at the end of a file, before an optional ID3v1 tag. Saves write APE 2.0
// (UTF-8, header and footer) and keep every item they do not edit.
class TAPEtag {
public:
    struct Item {
        std::string key;
        std::uint32_t flags = 0;
        std::vector<std::uint8_t> value;
    };

    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    bool RemoveFromFile(const std::string& path) const;
    bool SaveToFile(const std::string& path) const;

    bool Exists() const { return exists_; }
    // No field set and no picture to write: what a tag the file lacks holds after an untouched edit.
    bool IsEmpty() const {
        return f_.common == TagFields() && f_.copyright.empty() && (!pictures_ || pictures_->empty());
    }
    std::uint32_t Version() const { return version_; }
    std::uint32_t Size() const { return size_; }
    const std::vector<Item>& Items() const { return items_; }
    // The cover pictures of the tag ("Cover Art (...)" binary items), in item order.
    std::vector<TPictureInfo> Pictures() const;
    // The next saves replace every listed cover picture with these, in this order; a later picture
    // of the same type replaces an earlier one (a key is held once in a tag).
    void ReplacePictures(std::vector<TPictureInfo> pictures) { pictures_ = std::move(pictures); }
    // A text item outside the edited fields (ReplayGain values, say) that the next saves set to
    // value, or remove when value is empty.
    void SetExtraItem(const std::string& key, const std::string& value) {
        extraItems_.emplace_back(key, value);
    }

    const TagFields& Fields() const { return f_.common; }
    // Trims each text; a track above 65535 does not fit and is taken as none.
    void SetFields(const TagFields& fields);
    const std::string& Copyright() const { return f_.copyright; }
    void SetCopyright(const std::string& v);

    struct AllFields {
        TagFields common;
        std::string copyright;
    };

private:
    bool exists_ = false;
    std::uint32_t version_ = 0;
    std::uint32_t size_ = 0;
    std::vector<Item> items_;
    AllFields f_;
    std::optional<std::vector<TPictureInfo>> pictures_;
    std::vector<std::pair<std::string, std::string>> extraItems_;
};

} // namespace lorvane
