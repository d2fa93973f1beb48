#pragma once

#include <QString>

#include <optional>

#include "lorvane/pictures/picture_info.h"

namespace lorvane {

// Largest picture a tag is given: bigger ones make every tag read slow and do not fit a FLAC block.
inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// A front cover from a JPEG or PNG file, checked by decoding it first; nullopt with *error set
// when the file cannot be read, is too large, or is not such a picture.
std::optional<TPictureInfo> PictureFromImageFile(const QString& path, QString* error);
// Writes the picture's bytes as they are to path (old bytes or new ones, never half a file).
bool ExportPicture(const TPictureInfo& picture, const QString& path, QString* error);
// "cover.jpg", "cover.png", ...: a name for exporting the picture.
QString SuggestedPictureName(const TPictureInfo& picture);

} // namespace lorvane
