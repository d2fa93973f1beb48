#include "skin/skin_loader.h"

#include "core/name_helpers.h"
#include "skin/bmp_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool DecodeSkin(const QByteArray& data, TSkin& skin, QString* error) {
    TSkinPackage package;
    if (!ParseSkinPackage(data, package, error))
        return false;
    TSkin result;
    result.Header = package.Header;
    for (int i = 0; i < SkinPartCount; ++i) {
        if (IsFontPart(i)) {
            QString text;
            if (!DecodeFontText(package.Parts[i], text))
                return Fail(
                    error,
                    QStringLiteral("part %1 (%2) is not a font text").arg(i + 1).arg(SkinPartFileName(i)));
            (i == spMainFonts ? result.MainFontsText : result.ListFontsText) = text;
            continue;
        }
        if (!BmpFitsItsBytes(package.Parts[i]))
            return Fail(
                error, QStringLiteral("part %1 (%2) is not a BMP image").arg(i + 1).arg(SkinPartFileName(i)));
        QImage image = DecodePlainBmp(package.Parts[i]);
        if (image.isNull() && (!image.loadFromData(package.Parts[i], "BMP") || image.isNull()))
            return Fail(
                error, QStringLiteral("part %1 (%2) is not a BMP image").arg(i + 1).arg(SkinPartFileName(i)));
        result.Images[i] = image.convertToFormat(QImage::Format_RGB32);
    }
    const QString main = QStringLiteral("main");
    const QString list = QStringLiteral("list");
    TSkinFonts& f = result.Fonts;
    f.Tm = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Tm"));
    f.Bt = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Bt"));
    f.Mtm = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Mtm"));
    f.Rs = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Rs"));
    f.Hnt = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Hnt"));
    f.TNR = ReadSkinFont(result.ListFontsText, list, QStringLiteral("TNR"));
    f.TSL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("TSL"));
    f.TPL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("TPL"));
    f.DNR = ReadSkinFont(result.ListFontsText, list, QStringLiteral("DNR"));
    f.DSL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("DSL"));
    f.DPL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("DPL"));
    result.HintBack = result.Images[spHintBack];
    result.ListPieces = CutListBackground(result.Images[spListBack]);
    skin = std::move(result);
    return true;
}

bool ReadSkinFile(const QString& path, TSkin& skin) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // readAll allocates what the file holds and no more; sizes inside are checked against it.
    const QByteArray data = file.readAll();
    file.close();
    TSkin loaded;
    if (!DecodeSkin(data, loaded))
        return false;
    loaded.Path = QFileInfo(path).absoluteFilePath();
    skin = std::move(loaded);
    return true;
}

bool LoadSkin(const QString& path, TSkin& skin, const QString& skinsFolder, const TApplySkin& apply) {
    if (!ReadSkinFile(path, skin))
        return false;
    return apply ? apply(skinsFolder) : true;
}

TSkinPrefetch::TSkinPrefetch(QString path) : path_(std::move(path)) {
    thread_ = std::thread([this] { decoded_ = ReadSkinFile(path_, skin_); });
}

TSkinPrefetch::~TSkinPrefetch() {
    if (thread_.joinable())
        thread_.join();
}

std::optional<TSkin> TSkinPrefetch::Take(const QString& path) {
    if (thread_.joinable())
        thread_.join();
    if (path != path_ || !decoded_)
        return std::nullopt;
    decoded_ = false;
    return std::move(skin_);
}

TSkin& SharedSkin() {
    static TSkin skin;
    return skin;
}

int LoadSkinWithFallback(const QString& path, TSkin& skin, const QString& skinsFolder,
                         const TApplySkin& apply) {
    if (LoadSkin(path, skin, skinsFolder, apply))
        return 0;
    const QString fallback = QDir(skinsFolder).filePath(QString::fromLatin1(DefaultSkinFileName));
    return LoadSkin(fallback, skin, skinsFolder, apply) ? 1 : -1;
}

QStringList UpdataSkinList(const QString& skinsFolder) {
    QStringList found;
    if (skinsFolder.isEmpty())
        return found;
    FindFiles(skinsFolder, QStringLiteral("*.vnsk;"), found);
    // A folder named like a package is searched, not offered.
    found.removeIf([](const QString& path) { return !QFileInfo(path).isFile(); });
    return found;
}
