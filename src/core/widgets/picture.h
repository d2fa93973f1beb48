#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

// Loads the picture at path by its extension (.gif .jpg .jpeg .png .bmp .ico, any case) into a new
// 32-bit image. A null image on failure, with error (when given) set: for any other extension to
// "Unknown picture file extension (.xyz)", else to why the file could not be read.
QImage LoadPictureAsBitmap(const QString& path, QString* error = nullptr);

// The window region of every pixel whose colour differs from transparentColor (alpha ignored):
// per row, each run of such pixels becomes a one-pixel-high rectangle. Empty when all pixels match.
QRegion RegionFromBitmap(const QImage& bitmap, QRgb transparentColor);
