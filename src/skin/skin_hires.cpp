#include "skin/skin_hires.h"

#include "skin/bmp_check.h"

#include <QFile>

#include <utility>

TSkinHiResArt::TSkinHiResArt(QString path, QByteArray package)
    : FPath(std::move(path)), FData(std::move(package)) {}

void TSkinHiResArt::DropBytes() {
    const std::lock_guard lock(FMutex);
    FData.clear();
    FPackage = TSkinPackage();
    FParsed = false;
}

bool TSkinHiResArt::Parse() {
    if (FParsed)
        return true;
    if (FData.isEmpty()) {
        QFile file(FPath);
        if (FPath.isEmpty() || !file.open(QIODevice::ReadOnly))
            return false;
        FData = file.readAll();
    }
    FParsed = ParseSkinPackage(FData, FPackage);
    return FParsed;
}

QImage TSkinHiResArt::Part(int part, QSize baseSize) {
    if (part < 0 || part >= SkinPartCount || IsFontPart(part))
        return {};
    const std::lock_guard lock(FMutex);
    if (FTried[part])
        return FDecoded[part];
    if (!Parse())
        return {}; // the file may come back: not remembered as tried
    FTried[part] = true;
    const QByteArray& bytes = FPackage.HiResParts[part];
    if (bytes.isEmpty() || !BmpFitsItsBytes(bytes))
        return {};
    QImage image = DecodePlainBmp(bytes);
    if (image.isNull() && !image.loadFromData(bytes, "BMP"))
        return {};
    if (image.size() != baseSize * 2)
        return {};
    FDecoded[part] = image.convertToFormat(QImage::Format_RGB32);
    return FDecoded[part];
}
