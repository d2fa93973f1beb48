#pragma once

#include <QImage>
#include <QString>

#include "lorvane/pictures/picture_info.h"

namespace lorvane {

// Decodes an attached picture as its MIME type says, falling back to the kind its first bytes
// show. A null image with *error set when it cannot be shown ("" for a picture without data or
// without an "image/" MIME type, which simply shows nothing).
QImage DecodeAttachedPicture(const TPictureInfo& picture, QString* error);

} // namespace lorvane
