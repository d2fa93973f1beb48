/*
 * Turns a skin source folder into package bytes. PackSkinFolder reads places.ini as legacy-encoded
 * text for the header's name and control places. It then reads every part file and refuses any
 * that does not decode as font text or BMP. Pictures from the 2x subfolder are taken only when
 * exactly twice their 1x size, and the result goes to BuildSkinPackage. SkinPlacesText writes the
 * places back in the same ini form.
 */
#include "skin/skin_pack.h"

#include "core/text_codec.h"
#include "skin/bmp_check.h"
#include "skin/skin_error.h"
#include "skin/skin_font.h"
#include "skin/skin_ini.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// False only when the file cannot be opened; an empty file gives empty bytes and true.
bool ReadWhole(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

// "visible,left,top,width,height"; false when the text is malformed.
bool ParsePlaceValue(const QString& text, bool& visible, qint32 (&bounds)[4]) {
    // Exactly five comma-separated integers, with spaces around each allowed: "1, 10,20,30,40"
    // gives visible true and bounds {10,20,30,40}, while "1,10,20,30" fails. Any nonzero first
    // field counts as visible.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 5)
        return false;
    bool ok = false;
    visible = fields[0].trimmed().toInt(&ok) != 0;
    if (!ok)
        return false;
    for (int i = 0; i < 4; ++i) {
        bounds[i] = fields[i + 1].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// Visible is written as 1 or 0, so ParsePlaceValue reads the text back to the same values.
QString PlaceValue(bool visible, qint32 left, qint32 top, qint32 width, qint32 height) {
    return QStringLiteral("%1,%2,%3,%4,%5").arg(visible ? 1 : 0).arg(left).arg(top).arg(width).arg(height);
}

} // namespace

// Lines end in CRLF, and every control gets a section with both keys, hidden controls included.
QString SkinPlacesText(const TSkinHeader& header) {
    QString text = QStringLiteral("[Skin]\r\nName=%1\r\n").arg(header.SkinName);
    for (int i = 0; i < SkinControlCount; ++i) {
        const TControlPlace& p = header.Places[i];
        text += QStringLiteral("\r\n[%1]\r\nNormal=%2\r\nMini=%3\r\n")
                    .arg(SkinControlName(i),
                         PlaceValue(p.NormVisible, p.NormLeft, p.NormTop, p.NormWidth, p.NormHeight),
                         PlaceValue(p.MiniVisible, p.MiniLeft, p.MiniTop, p.MiniWidth, p.MiniHeight));
    }
    return text;
}

bool PackSkinFolder(const QString& folder, QByteArray& packageBytes, QString* error) {
    const QDir dir(folder);
    QByteArray placesBytes;
    if (!ReadWhole(dir.filePath(QString::fromLatin1(SkinPlacesFileName)), placesBytes))
        return FailWith(
            error,
            QStringLiteral("cannot read %1 in %2").arg(QString::fromLatin1(SkinPlacesFileName), folder));
    const QString places = DecodeLegacyText(placesBytes);

    TSkinPackage package;
    package.Header.SkinName = SkinIniValue(places, QStringLiteral("Skin"), QStringLiteral("Name"));
    // An absent or empty Name falls back to the folder's own name.
    if (package.Header.SkinName.isEmpty())
        package.Header.SkinName = dir.dirName();
    for (int i = 0; i < SkinControlCount; ++i) {
        TControlPlace& place = package.Header.Places[i];
        const QString normal = SkinIniValue(places, SkinControlName(i), QStringLiteral("Normal"));
        const QString mini = SkinIniValue(places, SkinControlName(i), QStringLiteral("Mini"));
        qint32 b[4];
        // A null value leaves the TControlPlace defaults (hidden, zero normal bounds, -1 mini
        // bounds). An empty value fails, since splitting it yields a single field.
        if (!normal.isNull()) {
            if (!ParsePlaceValue(normal, place.NormVisible, b))
                return FailWith(error,
                                QStringLiteral("bad Normal place of %1: %2").arg(SkinControlName(i), normal));
            place.NormLeft = b[0], place.NormTop = b[1], place.NormWidth = b[2], place.NormHeight = b[3];
        }
        if (!mini.isNull()) {
            if (!ParsePlaceValue(mini, place.MiniVisible, b))
                return FailWith(error,
                                QStringLiteral("bad Mini place of %1: %2").arg(SkinControlName(i), mini));
            place.MiniLeft = b[0], place.MiniTop = b[1], place.MiniWidth = b[2], place.MiniHeight = b[3];
        }
    }

    // Every part file must exist. The decoded text or image serves only as a check and is
    // discarded; the package stores the raw file bytes.
    for (int i = 0; i < SkinPartCount; ++i) {
        const QString path = dir.filePath(SkinPartFileName(i));
        if (!ReadWhole(path, package.Parts[i]))
            return FailWith(error, QStringLiteral("cannot read %1").arg(path));
        if (IsFontPart(i)) {
            QString text;
            if (!DecodeFontText(package.Parts[i], text))
                return FailWith(error, QStringLiteral("%1 is not a font text").arg(path));
        } else {
            QImage image;
            if (!BmpFitsItsBytes(package.Parts[i]) || !image.loadFromData(package.Parts[i], "BMP"))
                return FailWith(error, QStringLiteral("%1 is not a BMP image").arg(path));
        }
    }
    // The 2x folder is optional, as is each file in it. Font parts are never taken from it,
    // matching the package rule that font texts carry no 2x size.
    const QDir hiResDir(dir.filePath(QString::fromLatin1(SkinHiResFolderName)));
    for (int i = 0; i < SkinPartCount; ++i) {
        const QString path = hiResDir.filePath(SkinPartFileName(i));
        if (IsFontPart(i) || !QFile::exists(path))
            continue;
        QByteArray bytes;
        QImage base;
        QImage image;
        if (!ReadWhole(path, bytes))
            return FailWith(error, QStringLiteral("cannot read %1").arg(path));
        if (!BmpFitsItsBytes(bytes) || !image.loadFromData(bytes, "BMP"))
            return FailWith(error, QStringLiteral("%1 is not a BMP image").arg(path));
        // This picture already decoded once in the first loop, so its result needs no check here.
        // Example: a 100x40 1x picture needs a 200x80 2x one.
        base.loadFromData(package.Parts[i], "BMP");
        if (image.size() != base.size() * 2)
            return FailWith(error, QStringLiteral("%1 is not twice the size of its 1x picture").arg(path));
        package.HiResParts[i] = bytes;
    }
    // packageBytes is written only here, so any failure above leaves the caller's bytes untouched.
    packageBytes = BuildSkinPackage(package);
    return true;
}
