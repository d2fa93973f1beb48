#pragma once

#include "skin/skin_package.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <memory>
#include <mutex>

class QIODevice;

// The 2x art of one package, decoded part by part when a window first needs it. Only the parts asked
// for are read: a package file is opened at the first request and kept open, so its later parts are
// read from the same file even when it is replaced or removed meanwhile. At ratio 1 nothing of it is
// kept. Shared by every copy of a skin; safe to ask from any thread.
class TSkinHiResArt {
public:
    // path: the package file. package: its bytes when they are at hand (read from path otherwise).
    TSkinHiResArt(QString path, QByteArray package);
    ~TSkinHiResArt();
    TSkinHiResArt(const TSkinHiResArt&) = delete;
    TSkinHiResArt& operator=(const TSkinHiResArt&) = delete;

    // The part's 2x picture as RGB32 with ratio as its device pixel ratio; null when the package has
    // none for it, or when it is damaged or not exactly twice baseSize (the 1x art then stands in).
    // The picture is kept at the ratio last asked for, so that the windows shown at that ratio share
    // its pixels instead of each holding a copy.
    QImage Part(int part, QSize baseSize, qreal ratio = 1);

private:
    bool Open();

    std::mutex FMutex;
    QString FPath;
    QByteArray FData;
    std::unique_ptr<QIODevice> FPackage;
    TSkinHiResIndex FIndex;
    std::array<QImage, SkinPartCount> FDecoded;
    std::array<bool, SkinPartCount> FTried{};
};
