#pragma once

#include <QByteArray>

// True when a BMP file's headers describe pixels that its own bytes can hold (BMP file header and
// BITMAPCOREHEADER / BITMAPINFOHEADER and later). Checked before decoding, so a lying header never
// makes the decoder allocate an image larger than the file could fill.
bool BmpFitsItsBytes(const QByteArray& bmp);

#include <QImage>

// The BMP form skins are drawn in, read straight into RGB32: uncompressed 24- or 32-bit pixels after
// a BITMAPINFOHEADER or later, bottom-up or top-down. A null image for any other form (or a header
// its bytes cannot fill), which the caller hands to Qt's reader. Reading it here skips Qt's search
// through its image plug-ins, which maps them all at start.
QImage DecodePlainBmp(const QByteArray& bmp);
