/*
 * Serves one package's 2x parts on demand from its in-memory bytes or its file, caching each
 * decoded part behind a mutex.
 */
#include "skin/skin_hires.h"

#include "skin/bmp_check.h"
#include "skin/skin_file.h"

#include <QBuffer>
#include <QFile>

#include <utility>

TSkinHiResArt::TSkinHiResArt(QString path, QByteArray package)
    : FPath(std::move(path)), FData(std::move(package)) {}

TSkinHiResArt::~TSkinHiResArt() = default;

bool TSkinHiResArt::Open() {
    if (FPackage)
        return true;
    std::unique_ptr<QIODevice> package;
    if (!FData.isEmpty())
        package = std::make_unique<QBuffer>(&FData);
    else if (!FPath.isEmpty())
        package = std::make_unique<QFile>(FPath);
    if (!package || !package->open(QIODevice::ReadOnly))
        return false;
    // A package without a whole 2x set keeps an empty index: every part then has none.
    ReadHiResIndex(*package, FIndex);
    FPackage = std::move(package);
    return true;
}

QImage TSkinHiResArt::Part(int part, QSize baseSize, qreal ratio) {
    if (part < 0 || part >= SkinPartCount || IsFontPart(part))
        return {};
    // The lock covers the cache and the shared device, whose seek and read must not interleave
    // between threads.
    const std::lock_guard lock(FMutex);
    if (FTried[part]) {
        if (!FDecoded[part].isNull())
            FDecoded[part].setDevicePixelRatio(ratio);
        return FDecoded[part];
    }
    if (!Open())
        return {}; // the file may come back: not remembered as tried
    // From here a failure is remembered: a missing or damaged part is not read again on every
    // request.
    FTried[part] = true;
    const QByteArray bytes = ReadHiResPart(*FPackage, FIndex, part);
    if (bytes.isEmpty() || !BmpFitsItsBytes(bytes))
        return {};
    QImage image = DecodePlainBmp(bytes);
    if (image.isNull() && !image.loadFromData(bytes, "BMP"))
        return {};
    // A 1x part of 301x400 needs exactly 602x800.
    if (image.size() != baseSize * 2)
        return {};
    FDecoded[part] = image.convertToFormat(QImage::Format_RGB32);
    FDecoded[part].setDevicePixelRatio(ratio);
    return FDecoded[part];
}
