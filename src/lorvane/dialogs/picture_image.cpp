/*
 * Decodes an attached picture's bytes into a QImage with Qt's image readers. The picture's
 * extension picks a kind, and QtFormat turns that kind into a Qt format name. If that decode
 * fails, the kind sniffed from the first bytes is tried once. Metafiles and unknown kinds map to
 * no format and give a null image.
 */
#include "lorvane/dialogs/picture_image.h"

#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

const char* QtFormat(PictureKind kind) {
    switch (kind) {
    case PictureKind::Gif:
        return "GIF";
    case PictureKind::Jpeg:
        return "JPEG";
    case PictureKind::Png:
        return "PNG";
    case PictureKind::Bmp:
        return "BMP";
    case PictureKind::Icon:
        return "ICO";
    case PictureKind::Metafile:
    case PictureKind::None:
        break;
    }
    return nullptr; // no metafile decoder here: such pictures are listed but not shown
}

QImage Load(const std::vector<std::uint8_t>& data, PictureKind kind) {
    QImage image;
    if (const char* format = QtFormat(kind))
        image.loadFromData(data.data(), static_cast<int>(data.size()), format);
    return image;
}

} // namespace

QImage DecodeAttachedPicture(const TPictureInfo& picture, QString* error) {
    if (error)
        error->clear();
    // rfind at position 0 is a prefix test. A missing MIME prefix or empty data returns a null
    // image with *error left cleared.
    if (ToLowerAscii(picture.mimeType).rfind("image/", 0) != 0 || !picture.HasData())
        return {};
    const std::string extension = picture.Extension();
    const PictureKind kind = PictureKindForExtension("." + extension);
    if (kind == PictureKind::None) {
        if (error)
            *error =
                QStringLiteral("Unknown picture file extension (.%1)").arg(QString::fromStdString(extension));
        return {};
    }
    QImage image = Load(picture.data, kind);
    if (!image.isNull())
        return image;
    // The sniffed kind is tried only when it differs, since the same format would fail again. For
    // example, a picture labelled JPEG whose bytes are PNG fails with "JPEG", sniffs as Png, then
    // loads with "PNG".
    const PictureKind actual = SniffPictureKind(picture.data);
    if (actual != PictureKind::None && actual != kind)
        image = Load(picture.data, actual);
    if (image.isNull() && error)
        *error = QStringLiteral("The picture could not be decoded");
    return image;
}

} // namespace lorvane
