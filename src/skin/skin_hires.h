#pragma once

#include "skin/skin_package.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <mutex>

// The 2x art of one package, decoded part by part when a window first needs it. At ratio 1 nothing
// of it is kept: the package is read again from its file on the first request. Shared by every copy
// of a skin; safe to ask from any thread.
class TSkinHiResArt {
public:
    // path: the package file. package: its bytes when they are at hand (read from path otherwise).
    TSkinHiResArt(QString path, QByteArray package);
    TSkinHiResArt(const TSkinHiResArt&) = delete;
    TSkinHiResArt& operator=(const TSkinHiResArt&) = delete;

    // The part's 2x picture as RGB32; null when the package has none for it, or when it is damaged
    // or not exactly twice baseSize (the 1x art then stands in).
    QImage Part(int part, QSize baseSize);
    // Lets go of the package bytes; later requests read the file again.
    void DropBytes();

private:
    bool Parse();

    std::mutex FMutex;
    QString FPath;
    QByteArray FData;
    TSkinPackage FPackage;
    bool FParsed = false;
    std::array<QImage, SkinPartCount> FDecoded;
    std::array<bool, SkinPartCount> FTried{};
};
