/*
 * Reads and writes the .vnsk package layout. ReadPlace and WritePlace map one 40-byte control
 * record, and ParseSkinHeader and BuildSkinPackage walk the fixed header. ParseSkinPackage checks
 * each part size against the bytes left, then takes the part as a view into the package's own
 * Data. What follows the 25th part goes to ParseHiResIndex. SkinPartsEnd and ParseHiResIndex work
 * from header bytes and a total length alone, so a caller can locate the 2x set without holding
 * the whole file.
 */
#include "skin/skin_package.h"

#include "core/text_codec.h"

#include <QtEndian>

#include <algorithm>

namespace {

qint32 ReadInt32(const char* p) {
    return qFromLittleEndian<qint32>(p);
}

void WriteInt32(char* p, qint32 v) {
    qToLittleEndian<qint32>(v, p);
}

// Record layout: a flag byte at 0, then left, top, width and height as int32 at 4, 8, 12 and 16. A
// second flag sits at 20, with the mini bounds at 24 to 36. Bytes 1 to 3 and 21 to 23 are not
// read, and any nonzero flag byte means visible.
TControlPlace ReadPlace(const char* p) {
    TControlPlace place;
    place.NormVisible = p[0] != 0;
    place.NormLeft = ReadInt32(p + 4);
    place.NormTop = ReadInt32(p + 8);
    place.NormWidth = ReadInt32(p + 12);
    place.NormHeight = ReadInt32(p + 16);
    place.MiniVisible = p[20] != 0;
    place.MiniLeft = ReadInt32(p + 24);
    place.MiniTop = ReadInt32(p + 28);
    place.MiniWidth = ReadInt32(p + 32);
    place.MiniHeight = ReadInt32(p + 36);
    return place;
}

// Bytes 1 to 3 and 21 to 23 are left as found; BuildSkinPackage passes a zero-filled header, so
// they end up zero.
void WritePlace(char* p, const TControlPlace& place) {
    p[0] = place.NormVisible ? 1 : 0;
    WriteInt32(p + 4, place.NormLeft);
    WriteInt32(p + 8, place.NormTop);
    WriteInt32(p + 12, place.NormWidth);
    WriteInt32(p + 16, place.NormHeight);
    p[20] = place.MiniVisible ? 1 : 0;
    WriteInt32(p + 24, place.MiniLeft);
    WriteInt32(p + 28, place.MiniTop);
    WriteInt32(p + 32, place.MiniWidth);
    WriteInt32(p + 36, place.MiniHeight);
}

// The name field holds a length byte and then at most 255 bytes. When the UTF-8 is longer,
// bytes[255] is the first byte dropped. If it is a continuation byte, the cut moves back to its
// character's lead byte and drops that character whole. Example: a two-byte character at 254 and
// 255 gives a cut of 254.
QByteArray NameBytes(const QString& name) {
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= 255)
        return bytes;
    int cut = 255;
    // Never end inside a multi-byte sequence: continuation bytes look like 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The 2x set after the last 1x part, or nothing when it is absent or does not fit the data.
void ParseHiResParts(const QByteArray& data, qint64 offset, TSkinPackage& package) {
    TSkinHiResIndex index;
    // mid returns fewer bytes when the package ends sooner, which ParseHiResIndex refuses; every
    // HiResParts entry then stays empty. Index offsets count from the package start, so they add
    // directly to data.constData().
    if (!ParseHiResIndex(data.mid(offset, SkinHiResHeaderSize), offset, data.size(), index))
        return;
    for (int i = 0; i < SkinPartCount; ++i)
        package.HiResParts[i] = QByteArray::fromRawData(data.constData() + index.Offsets[i], index.Sizes[i]);
}

} // namespace

// Each size is compared with what is left rather than added to end first, so a huge size cannot
// overflow the sum. Example: all sizes zero with total 1352 gives 1352. A first size of 10 with
// total 1355 gives -1, since only 3 bytes are left.
qint64 SkinPartsEnd(const QByteArray& header, qint64 total) {
    if (header.size() < SkinHeaderSize || total < SkinHeaderSize)
        return -1;
    qint64 end = SkinHeaderSize;
    for (int i = 0; i < SkinPartCount; ++i) {
        const qint64 size = qFromLittleEndian<qint64>(header.constData() + SkinSizesOffset + i * 8);
        if (size < 0 || size > total - end)
            return -1;
        end += size;
    }
    return end;
}

bool ParseHiResIndex(const QByteArray& hiResHeader, qint64 offset, qint64 total, TSkinHiResIndex& index) {
    // The index is reset first, and found is copied in only after every size has passed, so a
    // false return always leaves an empty index.
    index = TSkinHiResIndex();
    if (offset < 0 || total - offset < SkinHiResHeaderSize || hiResHeader.size() < SkinHiResHeaderSize ||
        !std::equal(std::begin(SkinHiResMagic), std::end(SkinHiResMagic), hiResHeader.constData()))
        return false;
    TSkinHiResIndex found;
    qint64 at = offset + SkinHiResHeaderSize;
    for (int i = 0; i < SkinPartCount; ++i) {
        // Sizes start after the 8-byte magic. A font part with a nonzero size refuses the whole
        // set. A zero size marks a part without 2x art, which still gets an offset equal to where
        // the next part starts.
        const qint64 size = qFromLittleEndian<qint64>(hiResHeader.constData() + 8 + i * 8);
        if (size < 0 || size > total - at || (size > 0 && IsFontPart(i)))
            return false;
        found.Offsets[i] = at;
        found.Sizes[i] = size;
        at += size;
    }
    index = found;
    return true;
}

bool HasHiResParts(const TSkinPackage& package) {
    return std::any_of(package.HiResParts.begin(), package.HiResParts.end(),
                       [](const QByteArray& part) { return !part.isEmpty(); });
}

bool IsFontPart(int part) {
    return part == spMainFonts || part == spListFonts;
}

// Indexed by TSkinPart, so the list order must match the enum's; an out-of-range part gives a null
// string.
QString SkinPartFileName(int part) {
    static const char* const names[SkinPartCount] = {"main.bmp",
                                                     "main_hover.bmp",
                                                     "mini.bmp",
                                                     "slider.bmp",
                                                     "slider_down.bmp",
                                                     "volume_slider.bmp",
                                                     "volume_slider_down.bmp",
                                                     "pause.bmp",
                                                     "play.bmp",
                                                     "main_fonts.ini",
                                                     "list.bmp",
                                                     "list_hover.bmp",
                                                     "list_slider.bmp",
                                                     "list_slider_down.bmp",
                                                     "row_selected.bmp",
                                                     "row_playing.bmp",
                                                     "mark.bmp",
                                                     "mark_selected.bmp",
                                                     "mark_playing.bmp",
                                                     "list_fonts.ini",
                                                     "eq.bmp",
                                                     "eq_hover.bmp",
                                                     "eq_slider.bmp",
                                                     "eq_slider_down.bmp",
                                                     "hint.bmp"};
    if (part < 0 || part >= SkinPartCount)
        return {};
    return QString::fromLatin1(names[part]);
}

// The ten buttons are named by number: scImgButton3 (value 2) gives "ImgButton3". Any value
// outside the listed controls gives a null string.
QString SkinControlName(int control) {
    if (control >= scImgButton1 && control <= scImgButton10)
        return QStringLiteral("ImgButton%1").arg(control - scImgButton1 + 1);
    switch (control) {
    case scImgTrackBar1:
        return QStringLiteral("ImgTrackBar1");
    case scImgTrackBar2:
        return QStringLiteral("ImgTrackBar2");
    case scLabel5:
        return QStringLiteral("Label5");
    case scLabel3:
        return QStringLiteral("Label3");
    case scLabel1:
        return QStringLiteral("Label1");
    case scImgRunString1:
        return QStringLiteral("ImgRunString1");
    default:
        return {};
    }
}

// Only the header size is checked. The length byte is at most 255, so the name read stays inside
// bytes 1 to 255 of the 256-byte name field.
bool ParseSkinHeader(const QByteArray& data, TSkinHeader& header) {
    if (data.size() < SkinHeaderSize)
        return false;
    const char* p = data.constData();
    const int nameLength = static_cast<unsigned char>(p[0]);
    header.SkinName = DecodeLegacyText(QByteArray(p + 1, nameLength));
    for (int i = 0; i < SkinControlCount; ++i)
        header.Places[i] = ReadPlace(p + SkinPlacesOffset + i * ControlPlaceSize);
    return true;
}

bool ParseSkinPackage(const QByteArray& data, TSkinPackage& package, QString* error) {
    // Built in a local and moved into package only on success, so a failure leaves package as it
    // was. The move keeps Data's buffer, so the part views into it stay valid.
    TSkinPackage result;
    result.Data = data;
    if (!ParseSkinHeader(data, result.Header)) {
        SetError(error, QStringLiteral("file is shorter than the skin header"));
        return false;
    }
    qint64 offset = SkinHeaderSize;
    for (int i = 0; i < SkinPartCount; ++i) {
        const qint64 size = qFromLittleEndian<qint64>(data.constData() + SkinSizesOffset + i * 8);
        // Subtracting instead of adding offset and size keeps the comparison free of overflow for
        // any size read from the file.
        const qint64 left = data.size() - offset;
        // Checked before any copy: a size of 2^62 or below zero is refused without allocating.
        if (size < 0 || size > left) {
            SetError(error, QStringLiteral("part %1 (%2) claims %3 bytes, %4 left")
                                .arg(i + 1)
                                .arg(SkinPartFileName(i))
                                .arg(size)
                                .arg(left));
            return false;
        }
        // Views into Data: the package never holds a second copy of the file.
        result.Parts[i] = QByteArray::fromRawData(result.Data.constData() + offset, size);
        offset += size;
    }
    // Damage in the 2x set is not an error here: ParseHiResParts leaves HiResParts empty and
    // parsing still succeeds.
    ParseHiResParts(result.Data, offset, result);
    package = std::move(result);
    return true;
}

QByteArray BuildSkinPackage(const TSkinPackage& package) {
    // Zero-filled, so unused name bytes and record padding are written as zero.
    QByteArray header(SkinHeaderSize, '\0');
    char* p = header.data();
    const QByteArray name = NameBytes(package.Header.SkinName);
    p[0] = static_cast<char>(name.size());
    std::copy(name.begin(), name.end(), p + 1);
    for (int i = 0; i < SkinControlCount; ++i)
        WritePlace(p + SkinPlacesOffset + i * ControlPlaceSize, package.Header.Places[i]);
    qint64 total = SkinHeaderSize;
    for (int i = 0; i < SkinPartCount; ++i) {
        qToLittleEndian<qint64>(package.Parts[i].size(), p + SkinSizesOffset + i * 8);
        total += package.Parts[i].size();
    }
    // Without any 2x art nothing follows the last part, so the bytes match a 1x-only package
    // exactly.
    const bool hiRes = HasHiResParts(package);
    QByteArray hiResHeader;
    if (hiRes) {
        hiResHeader = QByteArray(SkinHiResHeaderSize, '\0');
        std::copy(std::begin(SkinHiResMagic), std::end(SkinHiResMagic), hiResHeader.data());
        for (int i = 0; i < SkinPartCount; ++i) {
            qToLittleEndian<qint64>(package.HiResParts[i].size(), hiResHeader.data() + 8 + i * 8);
            total += package.HiResParts[i].size();
        }
        total += hiResHeader.size();
    }
    QByteArray out;
    // total is the exact output length, so the appends below never reallocate.
    out.reserve(total);
    out.append(header);
    for (const QByteArray& part : package.Parts)
        out.append(part);
    if (hiRes) {
        out.append(hiResHeader);
        for (const QByteArray& part : package.HiResParts)
            out.append(part);
    }
    return out;
}
