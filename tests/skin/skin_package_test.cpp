/*
 * Tests the skin package format end to end. BuildSkinPackage writes a header (name, control place
 * records, a table of 64-bit part sizes) followed by the parts. DecodeSkin, ParseSkinHeader and
 * the loaders read it back. Damaged packages are made by editing bytes of a good one, and the
 * tests check that decoding fails and leaves its output untouched. Further tests cover the
 * threaded prefetch that hands out the main window's parts before the rest, the built-in reader
 * for plain BMPs, and the search for skin files.
 */
#include "skin/bmp_check.h"
#include "skin/skin_loader.h"
#include "skin_test_support.h"
#include "support/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Overwrites the little-endian 64-bit size of one part in the size table, which holds 8 bytes per
// part starting at SkinSizesOffset, so a test can make a size disagree with the data.
void SetBlobSize(QByteArray& data, int part, qint64 size) {
    qToLittleEndian<qint64>(size, data.data() + SkinSizesOffset + part * 8);
}

// A BMP with a BITMAPINFOHEADER, uncompressed, of the given depth and row order.
QByteArray HandMadeBmp(const QImage& image, int bits, bool topDown) {
    // Rows are padded to a multiple of 4 bytes. For width 7 at 24 bits, (168 + 31) / 32 * 4 = 24
    // bytes: 21 of pixels and 3 of padding. At 32 bits the row is 28 bytes.
    const int stride = (image.width() * bits + 31) / 32 * 4;
    // 54 bytes are the 14-byte file header plus the 40-byte BITMAPINFOHEADER. The zero fill leaves
    // compression, the padding and the fourth byte of 32-bit pixels at 0.
    QByteArray bmp(54 + stride * image.height(), '\0');
    char* p = bmp.data();
    p[0] = 'B';
    p[1] = 'M';
    // The file size goes at offset 2 and the pixel data offset at 10. The info header follows with
    // its own size, width, height, planes and bit count.
    qToLittleEndian<quint32>(bmp.size(), p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(image.width(), p + 18);
    // A negative height marks rows stored top-down.
    qToLittleEndian<qint32>(topDown ? -image.height() : image.height(), p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(bits, p + 28);
    for (int y = 0; y < image.height(); ++y) {
        // In bottom-up order the last image row is stored first.
        char* row = p + 54 + (topDown ? y : image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x, row += bits / 8) {
            const QRgb c = image.pixel(x, y);
            // BMP pixels are stored as blue, green, red.
            row[0] = char(qBlue(c));
            row[1] = char(qGreen(c));
            row[2] = char(qRed(c));
        }
    }
    return bmp;
}

} // namespace

TEST(SkinPackage, HeaderLayoutHasFixedOffsets) {
    EXPECT_EQ(SkinSizesOffset, 1152);
    EXPECT_EQ(SkinHeaderSize, 1352);
    const QByteArray data = BuildSkinPackage(MakeTestPackage(QStringLiteral("Синий")));
    // The first byte holds the name's length in UTF-8 bytes: five Cyrillic letters of two bytes
    // each give 10.
    EXPECT_EQ(static_cast<unsigned char>(data[0]), QStringLiteral("Синий").toUtf8().size());
    // Label5 is the 13th record: normal left at +4 of its 40 bytes.
    EXPECT_EQ(qFromLittleEndian<qint32>(data.constData() + 512 + 12 * 40 + 4), 12 * 3);
    // The size table starts at 1152, and its first entry is the size of part 0.
    EXPECT_EQ(qFromLittleEndian<qint64>(data.constData() + 1152), MakeTestPackage().Parts[0].size());
}

TEST(SkinPackage, BuiltPackageReadsBackWithPlacesFontsAndImages) {
    EnsureApp();
    const TSkinPackage source = MakeTestPackage(QStringLiteral("Синий"));
    TSkin skin;
    QString error;
    ASSERT_TRUE(DecodeSkin(BuildSkinPackage(source), skin, &error)) << error.toStdString();
    EXPECT_EQ(skin.Header.SkinName, QStringLiteral("Синий"));
    // MakeTestPackage sets NormLeft to index × 3, so 39 puts scLabel3 at index 13. Likewise, a
    // width of 35 is 20 + 15.
    EXPECT_EQ(skin.Header.Places[scLabel3].NormLeft, 13 * 3);
    EXPECT_EQ(skin.Header.Places[scImgRunString1].NormWidth, 35);
    // MiniVisible is false only for odd indexes.
    EXPECT_FALSE(skin.Header.Places[scImgButton2].MiniVisible);
    // Each test image is (30 + part) by (20 + part) pixels, so its size shows the part landed in
    // its own slot.
    EXPECT_EQ(skin.Image(spHintBack).size(), QSize(30 + spHintBack, 20 + spHintBack));
    EXPECT_EQ(skin.Fonts.Rs.Size, 9);
    EXPECT_EQ(skin.Fonts.Rs.Color, 255);
    EXPECT_TRUE(skin.Fonts.Rs.Bold);
    EXPECT_TRUE(skin.Fonts.TSL.Bold && skin.Fonts.TSL.Italic);
    // The list text sets no TNR keys, so that font equals a default TSkinFont.
    EXPECT_EQ(skin.Fonts.TNR, TSkinFont());
    EXPECT_TRUE(CutListBackground(skin.Image(spListBack)).IsValid() || skin.Image(spListBack).width() < 121);
}

TEST(SkinPackage, LegacyNameBytesDecodeAsWindows1251) {
    // The name bytes are replaced in place and the length byte is set to match. ParseSkinHeader
    // must read them as windows-1251.
    QByteArray data = BuildSkinPackage(MakeTestPackage());
    const QByteArray name("\xD1\xE8\xED\xE8\xE9"); // "Синий" in windows-1251
    data[0] = static_cast<char>(name.size());
    data.replace(1, name.size(), name);
    TSkinHeader header;
    ASSERT_TRUE(ParseSkinHeader(data, header));
    EXPECT_EQ(header.SkinName.left(5), QStringLiteral("Синий"));
}

// Each damaged package is refused before anything is allocated for the bad part.
TEST(SkinPackage, DamagedPackagesAreRefused) {
    EnsureApp();
    const QByteArray good = BuildSkinPackage(MakeTestPackage());
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    // Each case damages its own copy of a good package.
    const Case cases[] = {
        {"header only half there", [](QByteArray& d) { d.truncate(700); }},
        {"last part cut short", [](QByteArray& d) { d.chop(10); }},
        {"size of 2^62", [](QByteArray& d) { SetBlobSize(d, 3, qint64(1) << 62); }},
        {"negative size", [](QByteArray& d) { SetBlobSize(d, 0, -5); }},
        {"size beyond the end", [](QByteArray& d) { SetBlobSize(d, 24, qint64(d.size())); }},
        {"image that is no BMP",
         [](QByteArray& d) {
             // The first part starts right after the header, so its "BM" signature becomes "XY".
             const int at = SkinHeaderSize;
             d[at] = 'X';
             d[at + 1] = 'Y';
         }},
        {"BMP whose pixels lie beyond the part",
         [](QByteArray& d) { qToLittleEndian<quint32>(0x7FFFFFF0u, d.data() + SkinHeaderSize + 10); }},
        {"BMP claiming 60000 x 60000 pixels",
         [](QByteArray& d) {
             // Width and height sit at offsets 18 and 22 of the first part's BMP header.
             qToLittleEndian<qint32>(60000, d.data() + SkinHeaderSize + 18);
             qToLittleEndian<qint32>(60000, d.data() + SkinHeaderSize + 22);
         }},
        {"BMP claiming 4000 x 4000 pixels in a few hundred bytes",
         [](QByteArray& d) {
             qToLittleEndian<qint32>(4000, d.data() + SkinHeaderSize + 18);
             qToLittleEndian<qint32>(4000, d.data() + SkinHeaderSize + 22);
         }},
        {"font text with binary garbage",
         [](QByteArray& d) {
             // Adds up the sizes of the parts before spMainFonts to find where the main font text
             // starts.
             qint64 offset = SkinHeaderSize;
             for (int i = 0; i < spMainFonts; ++i)
                 offset += qFromLittleEndian<qint64>(d.constData() + SkinSizesOffset + i * 8);
             // A NUL and a control byte are written into that text.
             d[offset + 2] = '\0';
             d[offset + 3] = '\x01';
         }},
    };
    for (const Case& c : cases) {
        QByteArray data = good;
        c.damage(data);
        TSkin skin;
        // A marker name shows whether DecodeSkin wrote to the skin. It must stay untouched on
        // failure.
        skin.Header.SkinName = QStringLiteral("untouched");
        EXPECT_FALSE(DecodeSkin(data, skin)) << c.what;
        EXPECT_EQ(skin.Header.SkinName, QStringLiteral("untouched")) << c.what;
    }
}

TEST(SkinPackage, DamagedSkinFallsBackToDefaultAndMissingDefaultFails) {
    EnsureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray broken = BuildSkinPackage(MakeTestPackage(QStringLiteral("Broken")));
    // Part 5's size now runs past the end of the file, so the package cannot decode.
    SetBlobSize(broken, 5, qint64(broken.size()) * 2);
    ASSERT_TRUE(WriteFile(dir.filePath("Broken.vnsk"), broken));

    TSkin skin;
    int applied = 0;
    // The callback counts how often a skin is applied and checks that it is given the skin folder.
    const auto apply = [&](const QString& folder) {
        EXPECT_EQ(folder, dir.path());
        ++applied;
        return true;
    };
    // With no Default.vnsk beside it, loading returns -1, nothing is applied and the skin stays
    // unloaded.
    EXPECT_EQ(LoadSkinWithFallback(dir.filePath("Broken.vnsk"), skin, dir.path(), apply), -1);
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(skin.IsLoaded());

    ASSERT_TRUE(WriteFile(dir.filePath("Default.vnsk"),
                          BuildSkinPackage(MakeTestPackage(QStringLiteral("Fallback")))));
    // Now the broken file falls back to Default.vnsk: 1 is returned, the fallback is applied once
    // and its absolute path is recorded.
    EXPECT_EQ(LoadSkinWithFallback(dir.filePath("Broken.vnsk"), skin, dir.path(), apply), 1);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(skin.Header.SkinName, QStringLiteral("Fallback"));
    EXPECT_EQ(skin.Path, QFileInfo(dir.filePath("Default.vnsk")).absoluteFilePath());
    // A file that does not exist falls back the same way.
    EXPECT_EQ(LoadSkinWithFallback(dir.filePath("missing.vnsk"), skin, dir.path(), apply), 1);
}

TEST(SkinPackage, LoadSkinReturnsWhatTheApplyCallbackReturns) {
    EnsureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFile(dir.filePath("a.vnsk"), BuildSkinPackage(MakeTestPackage())));
    TSkin skin;
    // LoadSkin passes on the callback's answer, and the skin is loaded even when that answer is
    // false.
    EXPECT_FALSE(LoadSkin(dir.filePath("a.vnsk"), skin, dir.path(), [](const QString&) { return false; }));
    EXPECT_TRUE(skin.IsLoaded()); // loaded, but a window refused it
    // An empty callback counts as success.
    EXPECT_TRUE(LoadSkin(dir.filePath("a.vnsk"), skin, dir.path(), {}));
}

// The start decodes the stored skin on a thread while the windows are made.
TEST(SkinPackage, PrefetchHandsOverTheMainWindowFirstThenTheWholeSkinOnceAndNothingForADamagedOne) {
    EnsureApp();
    QTemporaryDir dir;
    const QString good = dir.filePath("a.vnsk");
    ASSERT_TRUE(WriteFile(good, BuildSkinPackage(MakeTestPackage(QStringLiteral("Prefetched")))));
    QByteArray broken = BuildSkinPackage(MakeTestPackage());
    SetBlobSize(broken, 5, qint64(broken.size()) * 2);
    ASSERT_TRUE(WriteFile(dir.filePath("Broken.vnsk"), broken));
    TSkin direct;
    // Reading the same file directly gives the values the prefetched skin must match.
    ASSERT_TRUE(ReadSkinFile(good, direct));

    // Decoding starts on construction. Both takers return nothing when asked for another path.
    TSkinPrefetch prefetch(good);
    EXPECT_FALSE(prefetch.TakeMainWindowParts(dir.filePath("other.vnsk")));
    // The early hand-over already holds the main window's four images and its fonts, equal to a
    // direct load.
    std::optional<TSkin> parts = prefetch.TakeMainWindowParts(good);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Path, direct.Path);
    for (TSkinPart part : {spMainBack, spSlider, spPlayStrip, spPauseStrip})
        EXPECT_EQ(parts->Image(part), direct.Image(part)) << part;
    // The hover picture and the mini form's background come with the whole skin.
    for (TSkinPart part : {spMainOver, spMiniBack})
        EXPECT_TRUE(parts->Image(part).isNull()) << part;
    EXPECT_EQ(parts->Fonts.Rs.Name, direct.Fonts.Rs.Name);

    EXPECT_FALSE(prefetch.Take(dir.filePath("other.vnsk")));
    // Take gives the whole skin, and only once.
    std::optional<TSkin> taken = prefetch.Take(good);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Header.SkinName, QStringLiteral("Prefetched"));
    EXPECT_EQ(taken->Path, direct.Path);
    for (TSkinPart part : {spMainBack, spMainOver, spMiniBack})
        EXPECT_EQ(taken->Image(part), direct.Image(part)) << part;
    EXPECT_EQ(taken->Image(spListBack), direct.Image(spListBack));
    EXPECT_EQ(taken->MainFontsText, direct.MainFontsText);
    EXPECT_FALSE(prefetch.Take(good)) << "handed over once";

    {
        // Left after the main window's parts, it still ends: the rest decodes on its way out.
        TSkinPrefetch dropped(good);
        EXPECT_TRUE(dropped.TakeMainWindowParts(good));
    }
    // A damaged package, a missing file and an empty path each yield nothing.
    for (const QString& path : {dir.filePath("Broken.vnsk"), dir.filePath("missing.vnsk"), QString()}) {
        TSkinPrefetch failed(path);
        EXPECT_FALSE(failed.Take(path)) << path.toStdString();
    }
}

// A part after the main window's that fails to decode still fails the package, though the main
// window's parts were handed out already.
TEST(SkinPackage, ALaterPartThatFailsStillFailsThePackage) {
    EnsureApp();
    QTemporaryDir dir;
    // The list's font text is binary garbage.
    TSkinPackage package = MakeTestPackage();
    package.Parts[spListFonts] = QByteArray("[list]\r\nTNRFontN=\x01\x02");
    // Only the list's fonts are bad, so the early callback below still runs.
    const QByteArray late = BuildSkinPackage(package);
    TSkin skin;
    skin.Header.SkinName = QStringLiteral("untouched");
    int handedOut = 0;
    // The last argument receives the main window's parts before the rest is decoded. It must run
    // once, with the main background but no list background.
    EXPECT_FALSE(DecodeSkin(late, skin, nullptr, [&](const TSkin& early) {
        ++handedOut;
        EXPECT_FALSE(early.Image(spMainBack).isNull());
        EXPECT_TRUE(early.Image(spListBack).isNull());
    }));
    EXPECT_EQ(handedOut, 1);
    // Although the early parts were handed out, the output skin is not written.
    EXPECT_EQ(skin.Header.SkinName, QStringLiteral("untouched"));
    const QString latePath = dir.filePath("late.vnsk");
    ASSERT_TRUE(WriteFile(latePath, late));
    // A prefetch of the same file must fail too.
    TSkinPrefetch failing(latePath);
    EXPECT_FALSE(failing.Take(latePath));
}

// Skin images are read without Qt's image plug-ins when they are plain 24- or 32-bit BMPs; every
// other form still goes to Qt's reader.
TEST(SkinPackage, PlainBmpsReadAsQtReadsThemAndOtherFormsAreLeftToQt) {
    EnsureApp();
    QImage source(7, 3, QImage::Format_RGB32); // an odd width: rows are padded
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 30, y * 80, 255 - x * y * 10));
    // Four encodings of one image: Qt's own 24-bit writer, and hand-made 24-bit top-down, 32-bit
    // bottom-up and 32-bit top-down files.
    for (const QByteArray& bmp : {BmpBytes(source), HandMadeBmp(source, 24, true),
                                  HandMadeBmp(source, 32, false), HandMadeBmp(source, 32, true)}) {
        const QImage decoded = DecodePlainBmp(bmp);
        EXPECT_EQ(decoded, source);
        // The built-in reader must agree with Qt's reader once that result is converted to RGB32.
        EXPECT_EQ(decoded, QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32));
    }

    QByteArray truncated = HandMadeBmp(source, 24, false);
    // One byte short of the pixel data is enough to refuse the file.
    truncated.chop(1);
    QImage indexed = source.convertToFormat(QImage::Format_Indexed8);
    QByteArray eightBit;
    QBuffer buffer(&eightBit);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(indexed.save(&buffer, "BMP"));
    // A null image means the data is left to Qt. That happens for a short file, an 8-bit indexed
    // one and a bare signature.
    EXPECT_TRUE(DecodePlainBmp(truncated).isNull());
    EXPECT_TRUE(DecodePlainBmp(eightBit).isNull());
    EXPECT_TRUE(DecodePlainBmp(QByteArray("BM")).isNull());

    // A package with an 8-bit part still decodes, through Qt.
    TSkinPackage package = MakeTestPackage();
    package.Parts[spMainBack] = eightBit;
    TSkin skin;
    ASSERT_TRUE(DecodeSkin(BuildSkinPackage(package), skin));
    // Qt's result is converted to RGB32, like the plain reader's.
    EXPECT_EQ(skin.Image(spMainBack), indexed.convertToFormat(QImage::Format_RGB32));
}

TEST(SkinPackage, SkinListFindsSubfoldersAndAnyCaseButNoFolders) {
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("Dark/Inner"));
    ASSERT_TRUE(root.mkpath("Folder.vnsk"));
    ASSERT_TRUE(WriteFile(root.filePath("Default.vnsk"), "x"));
    ASSERT_TRUE(WriteFile(root.filePath("Dark/Inner/Night.VNSK"), "x"));
    ASSERT_TRUE(WriteFile(root.filePath("notes.txt"), "x"));
    // The search walks subfolders and matches the extension in any case. It skips a folder named
    // like a skin and files with other extensions.
    QStringList found = UpdataSkinList(dir.path());
    for (QString& path : found)
        path = root.relativeFilePath(path);
    found.sort();
    EXPECT_EQ(found, (QStringList{"Dark/Inner/Night.VNSK", "Default.vnsk"}));
}
