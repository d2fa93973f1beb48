#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorvane {

// One attached picture.
class TPictureInfo {
public:
    std::string description; // UTF-8, cut at its first NUL and trimmed
    std::string mimeType;    // as stored, e.g. "image/jpeg"
    std::uint8_t pictureType = 0;
    std::vector<std::uint8_t> data;

    void Clear() { *this = TPictureInfo(); }
    void CopyTo(TPictureInfo& other) const { other = *this; }
    std::unique_ptr<TPictureInfo> Clone() const { return std::make_unique<TPictureInfo>(*this); }
    bool HasData() const { return !data.empty(); }
    // The lower-cased subtype of an "image/..." MIME type when there is data, else "unknown".
    std::string Extension() const;
};

// An ordered list that owns its pictures.
class TPictureInfoArray {
public:
    std::size_t Add(const TPictureInfo& picture) {
        items_.push_back(picture.Clone());
        return items_.size() - 1;
    }
    std::size_t Count() const { return items_.size(); }
    const TPictureInfo& Item(std::size_t index) const { return *items_.at(index); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TPictureInfo>> items_;
};

enum class PictureKind { None, Gif, Jpeg, Png, Bmp, Icon, Metafile };
// The decoder kind for an extension (".jpg", ".png", ...); None for any other.
PictureKind PictureKindForExtension(const std::string& extension);
// The kind the first bytes of image data show, None when they show none of the known ones.
PictureKind SniffPictureKind(const std::vector<std::uint8_t>& data);

} // namespace lorvane
