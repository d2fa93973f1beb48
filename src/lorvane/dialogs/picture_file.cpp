/*
 * Reads an image file into a front-cover TPictureInfo, writes a picture's bytes out to a file, and
 * suggests a file name for export. Adding accepts only JPEG or PNG no larger than kMaxPictureBytes
 * that Qt can decode. The bytes are kept exactly as read, not re-encoded.
 */
#include "lorvane/dialogs/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace lorvane {

std::optional<TPictureInfo> PictureFromImageFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Can not read the picture file: ") + file.errorString();
        return std::nullopt;
    }
    // The size is checked twice: first the reported size, then the bytes actually read. Reading
    // one byte past the limit still catches a file that grew after it was opened.
    if (file.size() > kMaxPictureBytes) {
        *error = QStringLiteral("The picture is larger than 16 MiB.");
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxPictureBytes + 1);
    if (bytes.size() > kMaxPictureBytes) {
        *error = QStringLiteral("The picture is larger than 16 MiB.");
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the content, since the reader sees only a buffer and no file name.
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "png") {
        *error = QStringLiteral("Only JPEG and PNG pictures can be added.");
        return std::nullopt;
    }
    if (reader.read().isNull()) {
        *error = QStringLiteral("The picture can not be decoded: ") + reader.errorString();
        return std::nullopt;
    }
    TPictureInfo picture;
    picture.description = "Front cover";
    picture.mimeType = format == "png" ? "image/png" : "image/jpeg";
    picture.pictureType = 3; // front cover
    picture.data.assign(bytes.begin(), bytes.end());
    return picture;
}

bool ExportPicture(const TPictureInfo& picture, const QString& path, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    const auto size = static_cast<qint64>(picture.data.size());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(picture.data.data()), size) != size || !file.commit()) {
        *error = QStringLiteral("Can not write the picture file: ") + file.errorString();
        return false;
    }
    return true;
}

QString SuggestedPictureName(const TPictureInfo& picture) {
    std::string extension = picture.Extension();
    // "jpeg" and "unknown" both become "jpg", so a picture of unknown type is offered as
    // "cover.jpg".
    if (extension == "jpeg" || extension == "jpg" || extension == "unknown")
        extension = "jpg";
    return QStringLiteral("cover.") + QString::fromStdString(extension);
}

} // namespace lorvane
