/*
 * Turns package bytes into a TSkin and finds where skins come from. DecodeSkin checks every part's
 * bytes, decodes the main window's parts, can hand them over early, then decodes the rest.
 * ReadSkinFile feeds it a file's 1x bytes and attaches file-backed 2x art; LoadSkin and
 * LoadSkinWithFallback add apply and the default package. TSkinPrefetch runs ReadSkinFile on a
 * thread and parks it after the main window's parts until GoOn or Take.
 */
#include "skin/skin_loader.h"

#include "core/name_helpers.h"
#include "skin/bmp_check.h"
#include "skin/skin_error.h"
#include "skin/skin_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// A package holds the main window's parts first: its pictures, then its fonts' text.
constexpr int kMainWindowParts = spMainFonts + 1;

// The main window's pictures its first show does without: the hover picture and the mini form's
// background, which follow the hand-over to the window.
bool IsLaterMainWindowPart(int part) {
    return part == spMainOver || part == spMiniBack;
}

// what: "BMP image" or "font text".
bool FailPart(QString* error, int i, const char* what) {
    return FailWith(
        error,
        QStringLiteral("part %1 (%2) is not a %3").arg(i + 1).arg(SkinPartFileName(i), QLatin1String(what)));
}

bool CheckPartBytes(const TSkinPackage& package, int i, QString* error) {
    // Font parts pass unchecked; FailPart returns false, so a bad picture fails the check.
    return IsFontPart(i) || BmpFitsItsBytes(package.Parts[i]) || FailPart(error, i, "BMP image");
}

bool DecodePart(const TSkinPackage& package, int i, TSkin& result, QString* error) {
    if (IsFontPart(i)) {
        QString text;
        if (!DecodeFontText(package.Parts[i], text))
            return FailPart(error, i, "font text");
        (i == spMainFonts ? result.MainFontsText : result.ListFontsText) = text;
        return true;
    }
    QImage image = DecodePlainBmp(package.Parts[i]);
    // DecodePlainBmp is tried first and Qt's BMP reader only when it yields nothing; both failing
    // refuses the part.
    if (image.isNull() && (!image.loadFromData(package.Parts[i], "BMP") || image.isNull()))
        return FailPart(error, i, "BMP image");
    result.Images[i] = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

void ReadMainFontSpecs(TSkin& result) {
    const QString main = QStringLiteral("main");
    TSkinFonts& f = result.Fonts;
    f.Tm = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Tm"));
    f.Bt = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Bt"));
    f.Mtm = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Mtm"));
    f.Rs = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Rs"));
    f.Hnt = ReadSkinFont(result.MainFontsText, main, QStringLiteral("Hnt"));
}

void ReadListFontSpecs(TSkin& result) {
    const QString list = QStringLiteral("list");
    TSkinFonts& f = result.Fonts;
    f.TNR = ReadSkinFont(result.ListFontsText, list, QStringLiteral("TNR"));
    f.TSL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("TSL"));
    f.TPL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("TPL"));
    f.DNR = ReadSkinFont(result.ListFontsText, list, QStringLiteral("DNR"));
    f.DSL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("DSL"));
    f.DPL = ReadSkinFont(result.ListFontsText, list, QStringLiteral("DPL"));
}

} // namespace

bool DecodeSkin(const QByteArray& data, TSkin& skin, QString* error, const TSkinPartsReady& mainWindowReady) {
    TSkinPackage package;
    if (!ParseSkinPackage(data, package, error))
        return false;
    // Every picture's bytes are checked before the first part is handed out.
    for (int i = 0; i < SkinPartCount; ++i) {
        if (!CheckPartBytes(package, i, error))
            return false;
    }
    TSkin result;
    result.Header = package.Header;
    // ReadSkinFile replaces this art with one that reads the 2x parts from the file.
    if (HasHiResParts(package))
        result.HiRes = std::make_shared<TSkinHiResArt>(QString(), data);
    for (int i = 0; i < kMainWindowParts; ++i) {
        // Without a callback the hover picture and the mini form's background are decoded here
        // with the rest; with one they wait until after the hand-over.
        if ((!mainWindowReady || !IsLaterMainWindowPart(i)) && !DecodePart(package, i, result, error))
            return false;
    }
    // The main fonts are read before the hand-over so the handed parts carry them.
    ReadMainFontSpecs(result);
    if (mainWindowReady) {
        mainWindowReady(result);
        for (int i : {spMainOver, spMiniBack}) {
            if (!DecodePart(package, i, result, error))
                return false;
        }
    }
    for (int i = kMainWindowParts; i < SkinPartCount; ++i) {
        if (!DecodePart(package, i, result, error))
            return false;
    }
    ReadListFontSpecs(result);
    result.HintBack = result.Images[spHintBack];
    // skin is assigned only here, so any earlier return leaves it as it was.
    skin = std::move(result);
    return true;
}

bool ReadSkinFile(const QString& path, TSkin& skin, const TSkinPartsReady& mainWindowReady) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The 2x set, most of a package, stays in the file: a window that needs its art reads the parts
    // it shows (TSkinHiResArt), so a skin shown at ratio 1 reads and keeps none of it.
    const QByteArray data = ReadSkinBase(file);
    TSkinHiResIndex index;
    // A 2x index whose sizes are all 0 counts as no 2x art.
    const bool hasHiRes = ReadHiResIndex(file, index) && std::any_of(index.Sizes.begin(), index.Sizes.end(),
                                                                     [](qint64 size) { return size > 0; });
    // The file is closed before decoding; the 2x art reopens it by absolute path when a part is
    // first needed.
    file.close();
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    TSkin loaded;
    const auto hiRes = hasHiRes ? std::make_shared<TSkinHiResArt>(absolutePath, QByteArray()) : nullptr;
    // The reference captures stay valid because DecodeSkin calls this before returning; Path and
    // HiRes are set on a copy so the early parts look like the finished skin.
    const auto ready = [&](const TSkin& parts) {
        TSkin withPath = parts;
        withPath.Path = absolutePath;
        withPath.HiRes = hiRes;
        mainWindowReady(withPath);
    };
    if (!DecodeSkin(data, loaded, nullptr, mainWindowReady ? TSkinPartsReady(ready) : TSkinPartsReady()))
        return false;
    loaded.Path = absolutePath;
    loaded.HiRes = hiRes;
    skin = std::move(loaded);
    return true;
}

bool LoadSkin(const QString& path, TSkin& skin, const QString& skinsFolder, const TApplySkin& apply) {
    if (!ReadSkinFile(path, skin))
        return false;
    // skin already holds the new package here, so a failing apply returns false with skin
    // replaced.
    return apply ? apply(skinsFolder) : true;
}

TSkinPrefetch::TSkinPrefetch(QString path, qreal screenRatio)
    : path_(std::move(path)), screenRatio_(screenRatio) {
    // The thread starts in the body, after every member is constructed, and captures this, so the
    // destructor must join it.
    thread_ = std::thread([this] {
        TSkin skin;
        const bool decoded = ReadSkinFile(path_, skin, [this](const TSkin& parts) {
            // The 2x art of these parts is filled before publishing, so the window finds it in the
            // shared cache; the thread then blocks in this callback until GoOn.
            DecodeHiRes(parts, {spMainBack, spSlider, spVolumeSlider, spPlayStrip});
            std::unique_lock lock(mutex_);
            mainWindowParts_ = parts;
            stage_ = Stage::MainWindowParts;
            changed_.notify_all();
            changed_.wait(lock, [this] { return goOn_; });
        });
        // The looks that show under the pointer and while playing, ready before the window first paints.
        // The mini form's background waits for a window that needs it.
        if (decoded)
            DecodeHiRes(skin, {spMainOver, spSliderDown, spVolumeSliderDown, spPauseStrip});
        const std::lock_guard lock(mutex_);
        if (decoded)
            skin_ = std::move(skin);
        // Done is set on failure too, with skin_ left empty, so every waiter wakes.
        stage_ = Stage::Done;
        changed_.notify_all();
    });
}

void TSkinPrefetch::DecodeHiRes(const TSkin& skin, std::initializer_list<TSkinPart> parts) const {
    // Part is called only to fill its cache; the image it returns is dropped. The 1x picture's
    // size is the base each 2x part must double.
    if (screenRatio_ <= 1 || !skin.HiRes)
        return;
    for (TSkinPart part : parts)
        skin.HiRes->Part(part, skin.Image(part).size(), screenRatio_);
}

TSkinPrefetch::~TSkinPrefetch() {
    // Without this a thread parked in the callback would never end, and the join would wait
    // forever.
    GoOn();
    if (thread_.joinable())
        thread_.join();
}

void TSkinPrefetch::GoOn() {
    const std::lock_guard lock(mutex_);
    goOn_ = true;
    changed_.notify_all();
}

std::optional<TSkin> TSkinPrefetch::TakeMainWindowParts(const QString& path) {
    if (path != path_)
        return std::nullopt;
    std::unique_lock lock(mutex_);
    // Returns a copy and leaves the thread running; a package that fails after the hand-over gives
    // nullopt here once Done.
    changed_.wait(lock, [this] { return stage_ != Stage::Decoding; });
    if (stage_ == Stage::Done && !skin_)
        return std::nullopt;
    return stage_ == Stage::Done ? skin_ : mainWindowParts_;
}

std::optional<TSkin> TSkinPrefetch::Take(const QString& path) {
    // The thread is released and joined even for another path; after that skin_ is read without
    // the lock.
    GoOn();
    if (thread_.joinable())
        thread_.join();
    if (path != path_)
        return std::nullopt;
    // exchange empties skin_, so a second Take gets nullopt.
    return std::exchange(skin_, std::nullopt);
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
    // An empty folder name returns an empty list without searching.
    if (skinsFolder.isEmpty())
        return found;
    FindFiles(skinsFolder, QStringLiteral("*.vnsk;"), found);
    // A folder named like a package is searched, not offered.
    found.removeIf([](const QString& path) { return !QFileInfo(path).isFile(); });
    return found;
}
