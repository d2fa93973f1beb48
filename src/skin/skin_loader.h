#pragma once

#include "skin/skin.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>

// Hands over the parts decoded so far.
using TSkinPartsReady = std::function<void(const TSkin& parts)>;

// Decodes package bytes into skin (images as RGB32, fonts read with their defaults). skin is changed
// only on success. Works without a display: nothing here needs a QGuiApplication. mainWindowReady
// (when given) gets the main window's first look, its pictures but the hover picture and the mini
// form's background, and its fonts as soon as they are decoded, once every part's bytes have been
// checked; a later part can still fail the whole package.
bool DecodeSkin(const QByteArray& data, TSkin& skin, QString* error = nullptr,
                const TSkinPartsReady& mainWindowReady = {});

// Reads the package at path into skin and then returns what apply(skinsFolder) returns. A missing,
// unreadable or damaged package returns false and leaves skin exactly as it was, so the windows
// keep a whole look while the caller falls back to "Default.vnsk".
using TApplySkin = std::function<bool(const QString& skinsFolder)>;
bool LoadSkin(const QString& path, TSkin& skin, const QString& skinsFolder, const TApplySkin& apply);

// Reads and decodes the package at path into skin; false (skin untouched) when it is missing,
// unreadable or damaged.
bool ReadSkinFile(const QString& path, TSkin& skin, const TSkinPartsReady& mainWindowReady = {});

// Reads and decodes one package on a thread of its own from construction, so that the decoding
// overlaps the making of the windows at start. The main window's parts are decoded first; the rest
// waits until GoOn or Take, so that it does not compete with the main window's way to the screen.
// On a screen of a ratio above 1 the 2x art of the main window's first look is decoded with its
// parts, its hover and pressed looks with the rest.
class TSkinPrefetch {
public:
    explicit TSkinPrefetch(QString path, qreal screenRatio = 1);
    ~TSkinPrefetch();
    TSkinPrefetch(const TSkinPrefetch&) = delete;
    TSkinPrefetch& operator=(const TSkinPrefetch&) = delete;

    // Waits for the main window's parts of path's package (the whole skin when it is already done);
    // nullopt for another path or a package that failed by then.
    std::optional<TSkin> TakeMainWindowParts(const QString& path);
    // The rest of the package may decode now.
    void GoOn();
    // Waits for the decoding; the skin when path is the one being read and it decoded, once.
    std::optional<TSkin> Take(const QString& path);

private:
    enum class Stage { Decoding, MainWindowParts, Done };

    void DecodeHiRes(const TSkin& skin, std::initializer_list<TSkinPart> parts) const;

    QString path_;
    qreal screenRatio_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Stage stage_ = Stage::Decoding;
    bool goOn_ = false;
    std::optional<TSkin> mainWindowParts_;
    std::optional<TSkin> skin_;
    std::thread thread_;
};

// The skin shared by every window for the whole run.
TSkin& SharedSkin();

constexpr const char* DefaultSkinFileName = "Default.vnsk";

// Loads path, else "Default.vnsk" of skinsFolder. Returns 0 when path loaded, 1 when the default
// had to stand in, -1 when both failed.
int LoadSkinWithFallback(const QString& path, TSkin& skin, const QString& skinsFolder,
                         const TApplySkin& apply);

// Every ".vnsk" of the folder and its subfolders (extension in any letter case), in the order found.
QStringList UpdataSkinList(const QString& skinsFolder);
