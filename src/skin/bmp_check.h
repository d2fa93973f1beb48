#pragma once

#include <QByteArray>

// True when a BMP file's headers describe pixels that its own bytes can hold (BMP file header and
// BITMAPCOREHEADER / BITMAPINFOHEADER and later). Checked before decoding, so a lying header never
// makes the decoder allocate an image larger than the file could fill.
bool BmpFitsItsBytes(const QByteArray& bmp);
