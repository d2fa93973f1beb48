#pragma once

#include "skin/skin_loader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QSet>

// The built skins and the measures that tell drawn 2x art from enlarged 1x art.

inline QString BuiltSkinPath(const QString& name) {
    const QString fromEnv = qEnvironmentVariable("VORNEL_BIN_DIR");
    const QString bin = fromEnv.isEmpty() ? QStringLiteral(VORNEL_TEST_BIN_DIR) : fromEnv;
    return QDir(bin).filePath(QStringLiteral("Skins/") + name);
}

inline bool LoadBuiltSkin(const QString& name, TSkin& skin) {
    return ReadSkinFile(BuiltSkinPath(name), skin);
}

// Distinct colours among the pixels of area that differ from their right or lower neighbour.
inline int EdgeColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c != image.pixel(x + 1, y) || c != image.pixel(x, y + 1))
                colours.insert(c);
        }
    return colours.size();
}

// The share of the aligned 2 × 2 blocks of area that are not one plain colour: none at all in a
// picture enlarged pixel by pixel from 1x, where every block covers one source pixel.
inline double MixedBlockShare(const QImage& image, const QRect& area) {
    int blocks = 0;
    int mixed = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            ++blocks;
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                ++mixed;
        }
    return blocks == 0 ? 0.0 : double(mixed) / blocks;
}
