#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The .vnsk package: a 1352-byte header (name, control places, part sizes) followed by 25 parts stored
// one after another with no gaps. All integers are little-endian.
//
// Optional double-resolution art follows the last part: the 8 bytes "VNSK@2x\0", 25 sizes (8 bytes
// each, 0 for a part without 2x art and always for the font texts), then those parts one after
// another. Each is a BMP of exactly twice the width and height of its 1x part. Readers that know only
// 1x stop after the 25th part and never see it.

// Where one control of the main window sits in each form. Mini-mode bounds that are negative keep
// the bound the normal form gave.
struct TControlPlace {
    bool NormVisible = false;
    qint32 NormLeft = 0;
    qint32 NormTop = 0;
    qint32 NormWidth = 0;
    qint32 NormHeight = 0;
    bool MiniVisible = false;
    qint32 MiniLeft = -1;
    qint32 MiniTop = -1;
    qint32 MiniWidth = -1;
    qint32 MiniHeight = -1;
};

// Main window controls in header order.
enum TSkinControl : int {
    scImgButton1,
    scImgButton2,
    scImgButton3,
    scImgButton4,
    scImgButton5,
    scImgButton6,
    scImgButton7,
    scImgButton8,
    scImgButton9,
    scImgButton10,
    scImgTrackBar1, // position
    scImgTrackBar2, // volume
    scLabel5,       // bit rate
    scLabel3,       // long time
    scLabel1,       // short time
    scImgRunString1,
    SkinControlCount
};

// Parts in file order.
enum TSkinPart : int {
    spMainBack,
    spMainOver,
    spMiniBack,
    spSlider,
    spSliderDown,
    spVolumeSlider,
    spVolumeSliderDown,
    spPauseStrip,
    spPlayStrip,
    spMainFonts,
    spListBack,
    spListOver,
    spListSlider,
    spListSliderDown,
    spSelectItem,
    spPlayItem,
    spItemImageNorm,
    spItemImageSelect,
    spItemImagePlay,
    spListFonts,
    spEqBack,
    spEqOver,
    spEqSlider,
    spEqSliderDown,
    spHintBack,
    SkinPartCount
};

constexpr int SkinNameFieldSize = 256;
constexpr int SkinPlacesOffset = 512;
constexpr int ControlPlaceSize = 40;
constexpr int SkinSizesOffset = SkinPlacesOffset + SkinControlCount * ControlPlaceSize; // 1152
constexpr int SkinHeaderSize = SkinSizesOffset + SkinPartCount * 8;                     // 1352

struct TSkinHeader {
    QString SkinName;
    std::array<TControlPlace, SkinControlCount> Places{};
};

constexpr char SkinHiResMagic[8] = {'V', 'N', 'S', 'K', '@', '2', 'x', '\0'};
constexpr int SkinHiResHeaderSize = 8 + SkinPartCount * 8;

struct TSkinPackage {
    TSkinHeader Header;
    std::array<QByteArray, SkinPartCount> Parts;
    // The 2x art; empty entries where the package has none (every entry for a 1x-only package).
    std::array<QByteArray, SkinPartCount> HiResParts;
    // After parsing: the whole file, which Parts point into. Empty for a package being built.
    QByteArray Data;
};

// True for the two ini texts (main and list fonts); every other part is a BMP file.
bool IsFontPart(int part);
// The file name a part has in a skin source folder ("main.bmp", "main_fonts.ini", ...).
QString SkinPartFileName(int part);
// The control's name as the main window calls it ("ImgButton1", "Label5", ...).
QString SkinControlName(int control);

// Splits package bytes into header and parts. Every size is checked against what is left of the data
// before anything is copied, so a damaged header never makes it allocate beyond the data's own size.
// Returns false with a short English reason in error (when given). A damaged 2x set after the parts
// is dropped whole: the 1x skin stands on its own.
bool ParseSkinPackage(const QByteArray& data, TSkinPackage& package, QString* error = nullptr);

// Header fields only; false when data is shorter than the header.
bool ParseSkinHeader(const QByteArray& data, TSkinHeader& header);

// Where a package's 2x art lies: each part's offset from the start of the package and its size (0 for
// a part without 2x art).
struct TSkinHiResIndex {
    std::array<qint64, SkinPartCount> Offsets{};
    std::array<qint64, SkinPartCount> Sizes{};
};

// Where the 25th part ends (and a 2x set would start) by the header's sizes; -1 when the header is
// short, or a size is negative or runs past total, the package's length.
qint64 SkinPartsEnd(const QByteArray& header, qint64 total);

// The 2x set's index from the bytes at offset (SkinHiResHeaderSize of them, or fewer when the package
// ends sooner) in a package of total bytes; false, with an empty index, when there is no set or it does
// not fit.
bool ParseHiResIndex(const QByteArray& hiResHeader, qint64 offset, qint64 total, TSkinHiResIndex& index);

// True when the package carries 2x art for at least one part.
bool HasHiResParts(const TSkinPackage& package);

// The package bytes for a header and its parts (and the 2x set when it has any). The name is stored as UTF-8
// (the system code page here), cut to 255 bytes on a character boundary; readers take non-UTF-8 names as the
// legacy code page.
QByteArray BuildSkinPackage(const TSkinPackage& package);
