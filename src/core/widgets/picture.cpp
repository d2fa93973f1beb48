#include "picture.h"

#include <QFileInfo>
#include <QImageReader>

#include <vector>

namespace {

// The reader format for each picture extension the player accepts. Metafiles (.wmf, .emf) are
// known extensions that Qt cannot draw, so they fail as unreadable rather than as unknown.
QByteArray FormatForExtension(const QString& extension) {
    if (extension == u"gif")
        return "gif";
    if (extension == u"jpg" || extension == u"jpeg")
        return "jpeg";
    if (extension == u"png")
        return "png";
    if (extension == u"bmp")
        return "bmp";
    if (extension == u"ico")
        return "ico";
    if (extension == u"wmf" || extension == u"emf")
        return extension.toLatin1();
    return {};
}

} // namespace

QImage LoadPictureAsBitmap(const QString& path, QString* error) {
    const QString extension = QFileInfo(path).suffix().toLower();
    const QByteArray format = FormatForExtension(extension);
    if (format.isEmpty()) {
        if (error)
            *error = QStringLiteral("Unknown picture file extension (.%1)").arg(QFileInfo(path).suffix());
        return {};
    }
    // The extension is a hint: a cover saved as .jpg that holds PNG bytes still loads.
    QImageReader reader(path, format);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    if (error)
        error->clear();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRegion RegionFromBitmap(const QImage& bitmap, QRgb transparentColor) {
    if (bitmap.isNull())
        return {};
    const QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb key = transparentColor & 0x00FFFFFF;
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && (row[x] & 0x00FFFFFF) == key)
                ++x;
            const int start = x;
            while (x < image.width() && (row[x] & 0x00FFFFFF) != key)
                ++x;
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    // Runs come row by row, left to right, without overlaps: the banded order setRects expects.
    if (!runs.empty())
        region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}
