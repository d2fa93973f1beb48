/*
 * Checks BMP headers against the file's length, and decodes the plain 24- and 32-bit form straight
 * into an image; both read the same header offsets through one little-endian helper.
 */
#include "skin/bmp_check.h"

#include <QtEndian>

namespace {

constexpr qint64 MaxSide = 32767;
// RLE8 spends two bytes on at most 255 pixels; nothing legitimate expands further.
constexpr qint64 MaxRleRatio = 128;

// There is no bounds check here: callers first make sure the file is long enough for every offset
// they read.
template <typename T> T Read(const QByteArray& b, int at) {
    return qFromLittleEndian<T>(b.constData() + at);
}

} // namespace

bool BmpFitsItsBytes(const QByteArray& bmp) {
    const qint64 size = bmp.size();
    if (size < 26 || !bmp.startsWith("BM"))
        return false;
    const qint64 pixelsAt = Read<quint32>(bmp, 10);
    const quint32 infoSize = Read<quint32>(bmp, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    // A 12-byte core header holds a 16-bit width, height and bit count; compression stays 0 for
    // it.
    if (infoSize == 12) {
        width = Read<quint16>(bmp, 18);
        height = Read<quint16>(bmp, 20);
        bits = Read<quint16>(bmp, 24);
    } else if (infoSize >= 40 && size >= 14 + 40) {
        width = Read<qint32>(bmp, 18);
        height = Read<qint32>(bmp, 22);
        bits = Read<quint16>(bmp, 28);
        compression = Read<quint32>(bmp, 30);
    } else {
        return false;
    }
    // A negative height marks a top-down image; only its size counts here.
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The pixels must start after both headers and within the file.
    if (pixelsAt < 14 + infoSize || pixelsAt > size)
        return false;
    switch (compression) {
    case 0:   // BI_RGB
    case 3:   // BI_BITFIELDS
    case 6: { // BI_ALPHABITFIELDS
        // Rows are padded to whole 4-byte words: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
        // bytes.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        return pixelsAt + stride * height <= size;
    }
    case 1: // BI_RLE8
    case 2: // BI_RLE4
        // The size of compressed data cannot be checked exactly, so the pixel count is capped by
        // the bytes left: 1000 bytes of RLE data allow at most 128000 pixels.
        return width * height <= (size - pixelsAt) * MaxRleRatio;
    default: // JPEG or PNG inside a BMP: not a skin image
        return false;
    }
}

QImage DecodePlainBmp(const QByteArray& bmp) {
    const qint64 size = bmp.size();
    if (size < 14 + 40 || !bmp.startsWith("BM"))
        return {};
    const qint64 pixelsAt = Read<quint32>(bmp, 10);
    const quint32 infoSize = Read<quint32>(bmp, 14);
    const qint64 width = Read<qint32>(bmp, 18);
    const qint64 signedHeight = Read<qint32>(bmp, 22);
    const int bits = Read<quint16>(bmp, 28);
    const quint32 compression = Read<quint32>(bmp, 30);
    const qint64 height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (infoSize < 40 || compression != 0 || (bits != 24 && bits != 32))
        return {};
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return {};
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if (pixelsAt < 14 + infoSize || pixelsAt + stride * height > size)
        return {};
    // For 32-bit pixels the loop skips the fourth byte, and qRgb makes every pixel opaque.
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int bytesPerPixel = bits / 8;
    const auto* pixels = reinterpret_cast<const uchar*>(bmp.constData()) + pixelsAt;
    for (qint64 y = 0; y < height; ++y) {
        // Positive heights store the bottom row first.
        const uchar* in = pixels + (signedHeight > 0 ? height - 1 - y : y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        // BMP stores each pixel as blue, green, red, so in[2] is red.
        for (qint64 x = 0; x < width; ++x, in += bytesPerPixel)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}
