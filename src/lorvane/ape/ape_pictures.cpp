/*
 * Converts between APE tag binary items and picture records. The key "Cover Art (<name>)" carries
 * the ID3v2 picture type through a 21-entry name table, and the value holds the description, one
 * zero byte, then the image bytes. Reading splits the value at the first zero byte and sniffs the
 * image for its MIME type. Writing builds the key from the type and makes up a file-like name when
 * the description is empty.
 */
#include "lorvane/ape/ape_pictures.h"

#include <algorithm>
#include <array>

#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

// Indexed by ID3v2 picture type.
constexpr std::array<const char*, 21> kCoverNames = {"Other",
                                                     "Png Icon",
                                                     "Icon",
                                                     "Front",
                                                     "Back",
                                                     "Leaflet",
                                                     "Media",
                                                     "Lead Artist",
                                                     "Artist",
                                                     "Conductor",
                                                     "Band",
                                                     "Composer",
                                                     "Lyricist",
                                                     "Recording Location",
                                                     "During Recording",
                                                     "During Performance",
                                                     "Video Capture",
                                                     "Fish",
                                                     "Illustration",
                                                     "Band Logotype",
                                                     "Publisher Logotype"};

// type must be below 21; e.g. 3 gives "Cover Art (Front)".
std::string KeyOf(std::size_t type) {
    return std::string("Cover Art (") + kCoverNames[type] + ")";
}

// Scans the 21 types in order and returns the first whose KeyOf form, after ToUpperAscii, equals
// the key after Trim and ToUpperAscii; nullopt when none does.
std::optional<std::size_t> TypeOfKey(const std::string& key) {
    const std::string wanted = ToUpperAscii(Trim(key));
    for (std::size_t type = 0; type < kCoverNames.size(); ++type)
        if (ToUpperAscii(KeyOf(type)) == wanted)
            return type;
    return std::nullopt;
}

// The MIME type comes from the image bytes alone; a kind it does not list gives an empty string.
std::string MimeOf(const std::vector<std::uint8_t>& data) {
    switch (SniffPictureKind(data)) {
    case PictureKind::Jpeg:
        return "image/jpeg";
    case PictureKind::Png:
        return "image/png";
    case PictureKind::Gif:
        return "image/gif";
    case PictureKind::Bmp:
        return "image/bmp";
    default:
        return "";
    }
}

} // namespace

std::optional<TPictureInfo> PictureOfApeItem(const TAPEtag::Item& item) {
    // APEv2 keeps the item type in flag bits 1 and 2; only type 1, binary, is read as a picture.
    if (((item.flags >> 1) & 3) != 1)
        return std::nullopt;
    const auto type = TypeOfKey(item.key);
    const auto nul = std::find(item.value.begin(), item.value.end(), std::uint8_t{0});
    // Keys outside the table and values with no zero byte give no picture; e.g. "cover.jpg", a
    // zero byte and then image bytes give the description "cover.jpg" and those bytes.
    if (!type || nul == item.value.end())
        return std::nullopt;
    TPictureInfo picture;
    picture.description = Trim(std::string(item.value.begin(), nul));
    picture.data.assign(nul + 1, item.value.end());
    picture.mimeType = MimeOf(picture.data);
    picture.pictureType = static_cast<std::uint8_t>(*type);
    return picture;
}

TAPEtag::Item ApeItemOfPicture(const TPictureInfo& picture) {
    // Types outside the table are written as 0, "Other".
    const std::size_t type = picture.pictureType < kCoverNames.size() ? picture.pictureType : 0;
    // A zero byte in the name would end it early for every reader.
    std::string name = CutAtNul(picture.description);
    if (name.empty()) {
        const std::string extension = picture.Extension();
        // e.g. Extension "png" gives "cover.png", while "jpeg" and "unknown" both give
        // "cover.jpg".
        name = "cover." + (extension == "jpeg" || extension == "unknown" ? std::string("jpg") : extension);
    }
    TAPEtag::Item item{KeyOf(type), kApeBinaryItem, {}};
    item.value.assign(name.begin(), name.end());
    item.value.push_back(0);
    item.value.insert(item.value.end(), picture.data.begin(), picture.data.end());
    return item;
}

} // namespace lorvane
