/*
 * Maps picture data to a kind, either from a file extension or from the first bytes of the data,
 * and derives a file extension from a picture's MIME type.
 */
#include "lorvane/pictures/picture_info.h"

#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {

// rfind at position 0 is a prefix test, made case-insensitive by lowering first: "IMAGE/PNG" gives
// "png", while "image/jpeg" with empty data or "text/plain" gives "unknown".
std::string TPictureInfo::Extension() const {
    std::string lower = ToLowerAscii(mimeType);
    if (lower.rfind("image/", 0) != 0 || !HasData())
        return "unknown";
    return lower.substr(6);
}

// The extension must include its leading dot: "jpg" without one gives None.
PictureKind PictureKindForExtension(const std::string& extension) {
    std::string e = ToLowerAscii(extension);
    if (e == ".gif")
        return PictureKind::Gif;
    if (e == ".jpg" || e == ".jpeg")
        return PictureKind::Jpeg;
    if (e == ".png")
        return PictureKind::Png;
    if (e == ".bmp")
        return PictureKind::Bmp;
    if (e == ".ico")
        return PictureKind::Icon;
    if (e == ".wmf" || e == ".emf")
        return PictureKind::Metafile;
    return PictureKind::None;
}

// The checks run in this order and the first match wins.
PictureKind SniffPictureKind(const std::vector<std::uint8_t>& data) {
    ByteView b(data);
    if (b.startsWith("BM"))
        return PictureKind::Bmp;
    if (b.startsWith("GIF"))
        return PictureKind::Gif;
    if (b.startsWith("JFIF", 6) || (b.at(0) == 0xFF && b.at(1) == 0xD8 && b.at(2) == 0xFF))
        return PictureKind::Jpeg;
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureKind::Png;
    if ((b.at(0) == 0xD7 && b.at(1) == 0xCD && b.at(2) == 0xC6 && b.at(3) == 0x9A) ||
        (b.at(0) == 0x01 && b.at(1) == 0 && b.at(2) == 0 && b.at(3) == 0 && b.size() >= 4))
        return PictureKind::Metafile;
    return PictureKind::None;
}

} // namespace lorvane
