#include "skin/img_button.h"
#include "skin/img_track_bar.h"
#include "skin/list_background.h"
#include "skin/skin_file.h"
#include "skin/skin_loader.h"
#include "skin/skin_pack.h"
#include "skin/skin_scale.h"
#include "skin_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kKey = 0xFFFF00FFu;

// A 1x window picture: key-coloured corners around a body with a one-pixel dark line in the middle.
QImage Window1x(QSize size = QSize(20, 12)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(200, 210, 220));
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, size.height() / 2, qRgb(20, 30, 40));
    image.setPixel(0, 0, kKey);
    image.setPixel(size.width() - 1, 0, kKey);
    return image;
}

// Its 2x art: the same drawing, the line now two pixels of a slightly different colour so that a
// test can tell which art a picture came from.
QImage Window2x(QSize size = QSize(20, 12)) {
    QImage image(size * 2, QImage::Format_RGB32);
    image.fill(qRgb(200, 210, 220));
    for (int x = 0; x < image.width(); ++x)
        for (int y : {size.height(), size.height() + 1})
            image.setPixel(x, y, qRgb(22, 30, 40));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            image.setPixel(x, y, kKey);
            image.setPixel(image.width() - 1 - x, y, kKey);
        }
    return image;
}

bool EveryBlockPlain(const QImage& image, int step) {
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step)
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx)
                    if (image.pixel(x + dx, y + dy) != image.pixel(x, y))
                        return false;
    return true;
}

TSkinPackage PackageWithHiRes() {
    TSkinPackage package = MakeTestPackage();
    for (int i = 0; i < SkinPartCount; ++i) {
        if (IsFontPart(i))
            continue;
        QImage base;
        base.loadFromData(package.Parts[i], "BMP");
        QImage twice(base.size() * 2, QImage::Format_RGB32);
        twice.fill(QColor(i * 10, 101, 200 - i * 5)); // green 101 where the 1x art has 100
        package.HiResParts[i] = BmpBytes(twice);
    }
    return package;
}

} // namespace

// A reader that knows only 1x reads a package with 2x art exactly as before: the 1x package is the
// first bytes of the new one, and ours reads the 2x set only when it is there and whole.
TEST(HiResPackage, OneXPackageIsAPrefixAndTheTwoXSetReadsBack) {
    EnsureApp();
    const TSkinPackage withHiRes = PackageWithHiRes();
    TSkinPackage oneX = withHiRes;
    oneX.HiResParts = {};
    const QByteArray oldBytes = BuildSkinPackage(oneX);
    const QByteArray newBytes = BuildSkinPackage(withHiRes);
    ASSERT_GT(newBytes.size(), oldBytes.size());
    EXPECT_TRUE(newBytes.startsWith(oldBytes));

    TSkinPackage parsed;
    ASSERT_TRUE(ParseSkinPackage(newBytes, parsed));
    EXPECT_TRUE(HasHiResParts(parsed));
    EXPECT_EQ(parsed.HiResParts[spMainBack], withHiRes.HiResParts[spMainBack]);
    EXPECT_TRUE(parsed.HiResParts[spMainFonts].isEmpty());
    ASSERT_TRUE(ParseSkinPackage(oldBytes, parsed));
    EXPECT_FALSE(HasHiResParts(parsed));

    TSkin skin;
    ASSERT_TRUE(DecodeSkin(newBytes, skin));
    ASSERT_TRUE(skin.HiRes);
    const QImage picture = SkinPicture(skin, spMainBack, TSkinScale{2, 1});
    EXPECT_EQ(picture.size(), skin.Image(spMainBack).size() * 2);
    EXPECT_EQ(qGreen(picture.pixel(3, 3)), 101) << "the 2x art, not the 1x one enlarged";
    EXPECT_EQ(SkinPicture(skin, spMainBack, TSkinScale{1, 1}), skin.Image(spMainBack));
    ASSERT_TRUE(DecodeSkin(oldBytes, skin));
    EXPECT_FALSE(skin.HiRes);
}

// A damaged 2x set never costs the skin: it loads with its 1x art alone.
TEST(HiResPackage, DamagedTwoXSetFallsBackToOneXArt) {
    EnsureApp();
    const QByteArray good = BuildSkinPackage(PackageWithHiRes());
    const int trailer = BuildSkinPackage(MakeTestPackage()).size();
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"size beyond the end",
         [&](QByteArray& d) { qToLittleEndian<qint64>(d.size(), d.data() + trailer + 8 + 3 * 8); }},
        {"negative size", [&](QByteArray& d) { qToLittleEndian<qint64>(-1, d.data() + trailer + 8); }},
        {"cut short", [](QByteArray& d) { d.chop(7); }},
        {"wrong mark", [&](QByteArray& d) { d[trailer + 1] = 'X'; }},
    };
    for (const Case& c : cases) {
        QByteArray data = good;
        c.damage(data);
        TSkin skin;
        ASSERT_TRUE(DecodeSkin(data, skin)) << c.what;
        const QImage picture = SkinPicture(skin, spMainBack, TSkinScale{2, 1});
        EXPECT_EQ(qGreen(picture.pixel(3, 3)), 100) << c.what;
        EXPECT_TRUE(EveryBlockPlain(picture, 2)) << c.what;
    }
    // A 2x picture of the wrong size stands aside for its part only.
    TSkinPackage package = PackageWithHiRes();
    package.HiResParts[spEqBack] = BmpBytes(5, 5, Qt::red);
    TSkin skin;
    ASSERT_TRUE(DecodeSkin(BuildSkinPackage(package), skin));
    EXPECT_EQ(qGreen(SkinPicture(skin, spEqBack, TSkinScale{2, 1}).pixel(0, 0)), 100);
    EXPECT_EQ(qGreen(SkinPicture(skin, spMainBack, TSkinScale{2, 1}).pixel(0, 0)), 101);
}

// A skin read from its file keeps no 2x bytes; the first window that needs them reads them again.
TEST(HiResPackage, FileSkinReadsItsTwoXArtOnFirstNeed) {
    EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vnsk"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BuildSkinPackage(PackageWithHiRes()));
    file.close();
    TSkin skin;
    ASSERT_TRUE(ReadSkinFile(path, skin));
    EXPECT_EQ(qGreen(SkinPicture(skin, spListBack, TSkinScale{2, 1}).pixel(1, 1)), 101);
    // The bytes read at the first need serve every later part, even when the file goes away.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(qGreen(SkinPicture(skin, spListBack, TSkinScale{2, 1}).pixel(1, 1)), 101);
    EXPECT_EQ(qGreen(SkinPicture(skin, spEqBack, TSkinScale{2, 1}).pixel(1, 1)), 101);
    // A skin whose file is gone before any window needed its 2x art shows its 1x art enlarged.
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.write(BuildSkinPackage(PackageWithHiRes()));
    again.close();
    TSkin early;
    ASSERT_TRUE(ReadSkinFile(path, early));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(qGreen(SkinPicture(early, spEqBack, TSkinScale{2, 1}).pixel(1, 1)), 100);
}

// The windows at one ratio share the 2x art's pixels: no picture holds a copy of its own.
TEST(HiResPackage, PicturesAtOneRatioShareTheDecodedArt) {
    EnsureApp();
    TSkin skin;
    ASSERT_TRUE(DecodeSkin(BuildSkinPackage(PackageWithHiRes()), skin));
    for (const TSkinScale scale : {TSkinScale{2, 1}, TSkinScale{1, 2}}) {
        const QImage first = SkinPicture(skin, spMainBack, scale);
        const QImage second = SkinPicture(skin, spMainBack, scale);
        EXPECT_EQ(first.devicePixelRatio(), scale.DeviceRatio);
        EXPECT_EQ(qGreen(first.pixel(3, 3)), 101);
        EXPECT_EQ(first.constBits(), second.constBits()) << scale.DeviceRatio;
    }
}

// Read piece by piece, a package gives the same 1x skin and 2x parts as parsed whole, and never a
// piece from beyond its end.
TEST(HiResPackage, PiecewiseReadingMatchesTheWholePackage) {
    TSkinPackage withHiRes = PackageWithHiRes();
    withHiRes.HiResParts[spEqOver].clear();
    TSkinPackage oneX = withHiRes;
    oneX.HiResParts = {};
    QByteArray bytes = BuildSkinPackage(withHiRes);
    QBuffer package(&bytes);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadSkinBase(package), BuildSkinPackage(oneX)) << "the 1x skin, without the 2x set";
    TSkinHiResIndex index;
    ASSERT_TRUE(ReadHiResIndex(package, index));
    for (int i = 0; i < SkinPartCount; ++i)
        EXPECT_EQ(ReadHiResPart(package, index, i), withHiRes.HiResParts[i]) << i;
    package.close();

    // A package cut inside its last 2x part: the parts before it still read from the old index,
    // the cut one is not read short.
    bytes.chop(5);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadHiResPart(package, index, spMainBack), withHiRes.HiResParts[spMainBack]);
    EXPECT_TRUE(ReadHiResPart(package, index, spHintBack).isEmpty());
    EXPECT_FALSE(ReadHiResIndex(package, index));
    EXPECT_TRUE(ReadHiResPart(package, index, spMainBack).isEmpty()) << "a damaged set has no parts";
    package.close();

    // A 1x package has no set; a header claiming more than the file returns the header alone.
    QByteArray plain = BuildSkinPackage(oneX);
    QBuffer plainPackage(&plain);
    ASSERT_TRUE(plainPackage.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ReadHiResIndex(plainPackage, index));
    plainPackage.close();
    qToLittleEndian<qint64>(plain.size(), plain.data() + SkinSizesOffset + 3 * 8);
    ASSERT_TRUE(plainPackage.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadSkinBase(plainPackage).size(), SkinHeaderSize);
    TSkinPackage parsed;
    EXPECT_FALSE(ParseSkinPackage(ReadSkinBase(plainPackage), parsed));
}

// On a screen above 1x the start's decoding takes the main window's 2x art along: it is there even
// when the file is gone by the time the window asks. At 1x none of it is read.
TEST(HiResPackage, PrefetchDecodesTheMainWindowsTwoXArtOnlyAboveRatioOne) {
    EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vnsk"));
    for (const qreal ratio : {2.0, 1.0}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildSkinPackage(PackageWithHiRes()));
        file.close();
        TSkinPrefetch prefetch(path, ratio);
        const std::optional<TSkin> parts = prefetch.TakeMainWindowParts(path);
        ASSERT_TRUE(parts);
        ASSERT_TRUE(QFile::remove(path));
        const QImage back = SkinPicture(*parts, spMainBack, TSkinScale{2, 1});
        EXPECT_EQ(qGreen(back.pixel(3, 3)), ratio > 1 ? 101 : 100) << ratio;
        EXPECT_EQ(back.devicePixelRatio(), 2);
    }
}

TEST(HiResPackage, PackerTakesTheTwoXFolderAndRefusesAWrongSize) {
    EnsureApp();
    QTemporaryDir dir;
    const TSkinPackage package = PackageWithHiRes();
    QDir(dir.path()).mkdir(QStringLiteral("2x"));
    for (int i = 0; i < SkinPartCount; ++i) {
        QFile one(QDir(dir.path()).filePath(SkinPartFileName(i)));
        ASSERT_TRUE(one.open(QIODevice::WriteOnly));
        one.write(package.Parts[i]);
        if (i == spMainBack || i == spPlayStrip) {
            QFile two(QDir(dir.path()).filePath(QStringLiteral("2x/") + SkinPartFileName(i)));
            ASSERT_TRUE(two.open(QIODevice::WriteOnly));
            two.write(package.HiResParts[i]);
        }
    }
    QFile places(QDir(dir.path()).filePath(QStringLiteral("places.ini")));
    ASSERT_TRUE(places.open(QIODevice::WriteOnly));
    places.write("[Skin]\r\nName=Two\r\n");
    places.close();

    QByteArray bytes;
    QString error;
    ASSERT_TRUE(PackSkinFolder(dir.path(), bytes, &error)) << error.toStdString();
    TSkinPackage parsed;
    ASSERT_TRUE(ParseSkinPackage(bytes, parsed));
    EXPECT_EQ(parsed.HiResParts[spMainBack], package.HiResParts[spMainBack]);
    EXPECT_EQ(parsed.HiResParts[spPlayStrip], package.HiResParts[spPlayStrip]);
    EXPECT_TRUE(parsed.HiResParts[spEqBack].isEmpty());

    QFile wrong(QDir(dir.path()).filePath(QStringLiteral("2x/eq.bmp")));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write(BmpBytes(7, 7, Qt::red));
    wrong.close();
    EXPECT_FALSE(PackSkinFolder(dir.path(), bytes, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("eq.bmp"))) << error.toStdString();
}

// Which art a window gets at each factor, and how it is scaled.
TEST(SkinArtChoice, EachFactorTakesItsArtAndScaling) {
    const QImage base = Window1x();
    const QImage twice = Window2x();
    struct Case {
        qreal factor;
        bool hiRes;
        QSize size;
        int blocks; // > 0: every block of this many pixels is one colour (sharp, whole steps)
        const char* what;
    };
    const Case cases[] = {
        {1, true, {20, 12}, 1, "1x art at ratio 1"},
        {2, true, {40, 24}, 0, "2x art at ratio 2"},
        {1.5, true, {30, 18}, 0, "2x art scaled down at 1.5"},
        {1.25, true, {25, 15}, 0, "2x art scaled down at 1.25"},
        {4, true, {80, 48}, 2, "2x art doubled at 4"},
        {3, true, {60, 36}, 0, "2x art at 3"},
        {2, false, {40, 24}, 2, "1x art doubled"},
        {3, false, {60, 36}, 3, "1x art tripled"},
        {1.5, false, {30, 18}, 0, "1x art smoothed at 1.5"},
    };
    for (const Case& c : cases) {
        const QImage art = ChooseSkinArt(base, c.hiRes ? twice : QImage(), c.factor, true);
        EXPECT_EQ(art.size(), c.size) << c.what;
        if (c.blocks > 1) {
            EXPECT_TRUE(EveryBlockPlain(art, c.blocks)) << c.what;
        }
        const bool fromHiRes = qGreen(art.pixel(art.width() / 2, art.height() / 2)) == 30 &&
                               qRed(art.pixel(art.width() / 2, art.height() / 2)) == 22;
        if (c.factor == 2 && c.hiRes) {
            EXPECT_EQ(art, twice) << c.what;
        }
        if (c.blocks > 1 && c.hiRes) {
            EXPECT_TRUE(fromHiRes) << c.what;
        }
    }
}

// Smoothing never blends the key colour into the window's edge: each pixel is the key or stays
// clear of it, and the shape keeps its key corners.
TEST(SkinArtChoice, SmoothScalingKeepsKeyPixelsClean) {
    QImage base(20, 20, QImage::Format_RGB32);
    base.fill(kKey);
    QPainter p(&base);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(30, 200, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(2, 2, 16, 16));
    p.end();
    for (qreal factor : {1.25, 1.5, 1.75}) {
        const QImage art = ChooseSkinArt(base, QImage(), factor, true);
        EXPECT_EQ(art.pixel(0, 0), kKey) << factor;
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x) {
                const QRgb c = art.pixel(x, y);
                ASSERT_TRUE(c == kKey || qRed(c) < 100) << factor << " at " << x << "," << y;
            }
    }
}

TEST(SkinArtChoice, LogicalCutsAndShapesAtRatioTwo) {
    EnsureApp();
    QImage picture = Window2x();
    picture.setDevicePixelRatio(2);
    EXPECT_EQ(LogicalSize(picture), QSize(20, 12));
    const QImage piece = CutLogical(picture, QRect(2, 5, 6, 2));
    EXPECT_EQ(piece.size(), QSize(12, 4));
    EXPECT_EQ(piece.devicePixelRatio(), 2);
    EXPECT_EQ(piece.pixel(0, 2), qRgb(22, 30, 40)); // logical row 6 is the line
    // The shape is the 1x shape: two logical corner pixels cut out.
    const QRegion shape = LogicalKeyRegion(picture, kKey);
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, 20, 12));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(19, 0)));
    EXPECT_TRUE(shape.contains(QPoint(1, 0)));
}

// Controls cut their looks from 2x pictures at their logical places and paint with every pixel.
TEST(SkinArtChoice, ControlsCutTwoXPicturesAtLogicalPlaces) {
    EnsureApp();
    QWidget window;
    window.resize(20, 12);
    QImage back = Window2x();
    back.setDevicePixelRatio(2);
    auto* button = new TImgButton(&window);
    button->setGeometry(4, 4, 8, 4);
    button->SetMain(back);
    EXPECT_EQ(button->ShownImage().size(), QSize(16, 8));
    EXPECT_EQ(button->ShownImage().pixel(0, 4), qRgb(22, 30, 40));

    QImage strip(QSize(24, 4) * 2, QImage::Format_RGB32);
    for (int frame = 0; frame < 3; ++frame)
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < 16; ++x)
                strip.setPixel(frame * 16 + x, y, qRgb(frame + 1, 0, 0));
    strip.setDevicePixelRatio(2);
    button->SetExternalButton(strip);
    EXPECT_TRUE(button->HasHoverLook() && button->HasPressedLook());
    EXPECT_EQ(qRed(button->ShownImage().pixel(15, 7)), 1);

    auto* bar = new TImgTrackBar(&window);
    bar->setGeometry(0, 4, 20, 4);
    bar->SetMain(back);
    QImage knob(8, 8, QImage::Format_RGB32);
    knob.fill(Qt::blue);
    knob.setDevicePixelRatio(2);
    bar->SetSliderNR(knob);
    EXPECT_EQ(bar->SliderSize(), QSize(4, 4));

    // The playlist background keeps its logical geometry at ratio 2.
    QImage list(QSize(160, 120) * 2, QImage::Format_RGB32);
    list.fill(qRgb(1, 2, 3));
    list.setDevicePixelRatio(2);
    const TListBackgroundPieces pieces = CutListBackground(list);
    EXPECT_EQ(pieces.W, 160);
    const QImage composed = ComposeListBackground(pieces, 300, 200);
    EXPECT_EQ(composed.size(), QSize(600, 400));
    EXPECT_EQ(LogicalSize(composed), QSize(300, 200));
}
