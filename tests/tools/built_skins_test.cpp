/*
 * Checks the two skin packages the build produces against the layout the program assumes: image
 * sizes match the shared window sizes, controls sit inside their backgrounds, time and bit-rate
 * texts fit their labels, and the playlist background survives being cut and recomposed. Other
 * tests run the build's tools as separate processes: the painter and packer must reproduce the
 * shipped Midnight package byte for byte, and vornelctl skin-info must describe a package with no
 * display and fail on a truncated one. Packages are read from the Skins folder under BinDir, so
 * these tests need a finished build.
 */
#include "../skin/skin_test_support.h"
#include "skin/list_background.h"
#include "skin/skin_font.h"
#include "skin/skin_layout.h"
#include "skin/skin_loader.h"
#include "skin/skin_scale.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The test environment names the build's bin folder; the compiled-in one stands in when it is lost.
QString BinDir() {
    const QString fromEnv = qEnvironmentVariable("VORNEL_BIN_DIR");
    // An empty variable counts as unset, so the compiled-in folder is used then too.
    return fromEnv.isEmpty() ? QStringLiteral(VORNEL_TEST_BIN_DIR) : fromEnv;
}

TSkin LoadBuilt(const QString& name) {
    EnsureApp();
    QFile file(QDir(BinDir()).filePath(QStringLiteral("Skins/") + name));
    // EXPECT rather than ASSERT, since ASSERT only works in functions returning void; a failed
    // open or decode leaves an unloaded TSkin that callers catch with IsLoaded or the checks after
    // it.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    TSkin skin;
    QString error;
    EXPECT_TRUE(DecodeSkin(file.readAll(), skin, &error)) << error.toStdString();
    return skin;
}

// The control's rectangle in the normal main window, built from its Norm fields only.
QRect NormalRect(const TControlPlace& p) {
    return QRect(p.NormLeft, p.NormTop, p.NormWidth, p.NormHeight);
}

} // namespace

// Both built-in skins are painted and packed at build time; they must load and fit the windows.
TEST(BuiltSkins, BothLoadWithTheSharedWindowSizes) {
    for (const char* file : {"Default.vnsk", "Midnight.vnsk"}) {
        const TSkin skin = LoadBuilt(QString::fromLatin1(file));
        ASSERT_TRUE(skin.IsLoaded()) << file;
        // Each list and equaliser image is checked on one side: the back image's width and the
        // overlay's height.
        EXPECT_EQ(skin.Image(spListBack).width(), SkinLayout::PlaylistSize.width()) << file;
        EXPECT_EQ(skin.Image(spListOver).height(), SkinLayout::PlaylistSize.height()) << file;
        EXPECT_EQ(skin.Image(spEqBack).width(), SkinLayout::EqSize.width()) << file;
        EXPECT_EQ(skin.Image(spEqOver).height(), SkinLayout::EqSize.height()) << file;
        // Window images are shaped by their corner pixel.
        for (TSkinPart part : {spMainBack, spMiniBack, spListBack, spEqBack, spHintBack})
            EXPECT_EQ(skin.Image(part).pixel(0, 0), qRgb(255, 0, 255)) << file << " part " << part;
        // Play strips hold three frames of the play button.
        const TControlPlace& play = skin.Header.Places[scImgButton1];
        // Three frames side by side, one frame high: a 23-pixel-wide button needs a 69-pixel
        // strip.
        EXPECT_EQ(skin.Image(spPlayStrip).width(), 3 * play.NormWidth) << file;
        EXPECT_EQ(skin.Image(spPauseStrip).height(), play.NormHeight) << file;
    }
    EXPECT_EQ(LoadBuilt("Default.vnsk").Header.SkinName, QStringLiteral("Vornel"));
    EXPECT_EQ(LoadBuilt("Midnight.vnsk").Header.SkinName, QStringLiteral("Vornel Midnight"));
    // Different main backgrounds show the two files are not one package under two names.
    EXPECT_NE(LoadBuilt("Default.vnsk").Image(spMainBack), LoadBuilt("Midnight.vnsk").Image(spMainBack));
}

TEST(BuiltSkins, MainWindowControlsStayInsideTheirFormsAndTimeTextsFit) {
    const TSkin skin = LoadBuilt("Default.vnsk");
    const QRect normal(QPoint(0, 0), skin.Image(spMainBack).size());
    const QRect mini(QPoint(0, 0), skin.Image(spMiniBack).size());
    // Every control must fit the normal window; only the ones marked MiniVisible are checked
    // against the mini window.
    for (int i = 0; i < SkinControlCount; ++i) {
        const TControlPlace& p = skin.Header.Places[i];
        EXPECT_TRUE(normal.contains(NormalRect(p))) << SkinControlName(i).toStdString();
        if (p.MiniVisible) {
            const QRect r(p.MiniLeft, p.MiniTop, p.MiniWidth, p.MiniHeight);
            EXPECT_TRUE(mini.contains(r)) << SkinControlName(i).toStdString();
        }
    }
    const QRect longTime = NormalRect(skin.Header.Places[scLabel3]);
    const QRect bitRate = NormalRect(skin.Header.Places[scLabel5]);
    EXPECT_FALSE(longTime.intersects(bitRate));
    const QFontMetrics mtm(MakeSkinFont(skin.Fonts.Mtm));
    // The widest texts the labels are tested with: an hour-long position and length, and a
    // four-digit bit rate.
    EXPECT_LE(mtm.horizontalAdvance(QStringLiteral("[1:00:00/ 1:00:00]")), longTime.width());
    EXPECT_LE(QFontMetrics(MakeSkinFont(skin.Fonts.Bt)).horizontalAdvance(QStringLiteral("1411 kbps")),
              bitRate.width());
    const TControlPlace& shortTime = skin.Header.Places[scLabel1];
    // ASSERT so the width check below is never made on a label the mini window does not show.
    ASSERT_TRUE(shortTime.MiniVisible);
    EXPECT_LE(QFontMetrics(MakeSkinFont(skin.Fonts.Tm)).horizontalAdvance(QStringLiteral("[1:00:00]")),
              shortTime.MiniWidth);
    EXPECT_TRUE(skin.Header.Places[scImgRunString1].MiniVisible);
}

TEST(BuiltSkins, PlaylistBackgroundComposesToTheDesignAtDesignSize) {
    const TSkin skin = LoadBuilt("Default.vnsk");
    const QImage& design = skin.Image(spListBack);
    const TListBackgroundPieces pieces = CutListBackground(design);
    const QImage composed = ComposeListBackground(pieces, design.width(), design.height());
    const int w = pieces.CornerWidth, h = pieces.CornerHeight;
    // The middle that composing may fill differently is skipped: a corner plus 10 pixels in from
    // each side, a corner height from top and bottom. With a 300x200 design and 20x30 corners it
    // starts at (30,30) and is 240x140.
    const QRect inner(w + 10, h, design.width() - 2 * (w + 10), design.height() - 2 * h);
    for (int y = 0; y < design.height(); ++y) {
        for (int x = 0; x < design.width(); ++x) {
            if (!inner.contains(x, y)) {
                // ASSERT stops at the first differing pixel instead of reporting thousands of
                // them.
                ASSERT_EQ(composed.pixel(x, y), design.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // The list colour is read 4 pixels inside the list.
    const QPoint inList = SkinLayout::PlaylistList.topLeft() + QPoint(4, 4);
    // The list colour in the design must equal the last column of the normal item image at row 29,
    // so an item row and the empty list show one colour.
    EXPECT_EQ(design.pixel(inList),
              skin.Image(spItemImageNorm).pixel(skin.Image(spItemImageNorm).width() - 1, 29));
}

TEST(BuiltSkins, PackerRebuildsTheSameBytesFromThePaintedFolder) {
    EnsureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The tools are built into a tools folder next to the bin folder.
    const QString tools = QDir(BinDir()).filePath(QStringLiteral("../tools"));
    QProcess paint;
    QStringList env = QProcess::systemEnvironment();
    // Only the painter gets the offscreen platform, added to the inherited environment.
    env << QStringLiteral("QT_QPA_PLATFORM=offscreen");
    paint.setEnvironment(env);
    paint.start(QDir(tools).filePath("vornel-skinpaint"), {"dark", dir.filePath("src")});
    // A one-minute limit, so a hung tool fails the test instead of stalling the run.
    ASSERT_TRUE(paint.waitForFinished(60000));
    ASSERT_EQ(paint.exitCode(), 0) << paint.readAllStandardError().toStdString();
    QProcess pack;
    pack.start(QDir(tools).filePath("vornel-skinpack"), {dir.filePath("src"), dir.filePath("out.vnsk")});
    ASSERT_TRUE(pack.waitForFinished(60000));
    ASSERT_EQ(pack.exitCode(), 0) << pack.readAllStandardError().toStdString();
    QFile built(QDir(BinDir()).filePath("Skins/Midnight.vnsk")), again(dir.filePath("out.vnsk"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly) && again.open(QIODevice::ReadOnly));
    // Packing must be deterministic: the painted dark folder gives exactly the bytes of the
    // shipped Midnight file.
    EXPECT_EQ(built.readAll(), again.readAll());

    // A folder missing a part is refused and writes nothing.
    ASSERT_TRUE(QFile::remove(dir.filePath("src/hint.bmp")));
    QProcess broken;
    broken.start(QDir(tools).filePath("vornel-skinpack"), {dir.filePath("src"), dir.filePath("broken.vnsk")});
    ASSERT_TRUE(broken.waitForFinished(60000));
    // Exit code 1 marks a refused folder; the missing output file shows no partial package is left
    // behind.
    EXPECT_EQ(broken.exitCode(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("broken.vnsk")));
}

// skin-info reads packages with images only: it must work with no display at all.
TEST(BuiltSkins, SkinInfoDescribesAPackageWithoutADisplay) {
    EnsureApp();
    const QString ctl = QDir(BinDir()).filePath("vornelctl");
    ASSERT_TRUE(QFile::exists(ctl)) << "vornelctl is built with the tools; it must be here";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Removing every display variable leaves vornelctl no window system to reach, so it must read
    // the package without a GUI platform.
    env.remove("QT_QPA_PLATFORM");
    QProcess info;
    info.setProcessEnvironment(env);
    info.start(ctl, {"skin-info", QDir(BinDir()).filePath("Skins/Default.vnsk")});
    ASSERT_TRUE(info.waitForFinished(60000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    const QJsonObject root = QJsonDocument::fromJson(info.readAllStandardOutput()).object();
    EXPECT_EQ(root["SkinName"].toString(), QStringLiteral("Vornel"));
    EXPECT_EQ(root["Parts"].toArray().size(), SkinPartCount);
    EXPECT_EQ(root["Parts"].toArray()[0].toObject()["Width"].toInt(), 320);
    EXPECT_TRUE(root["Places"].toObject()["ImgRunString1"].toObject()["Mini"].toObject()["Visible"].toBool());
    EXPECT_EQ(root["Fonts"].toObject()["Rs"].toObject()["Size"].toInt(), 9);

    QTemporaryDir dir;
    QFile cut(dir.filePath("cut.vnsk"));
    QFile whole(QDir(BinDir()).filePath("Skins/Default.vnsk"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly) && whole.open(QIODevice::ReadOnly));
    cut.write(whole.read(5000));
    cut.close();
    QProcess broken;
    // The cut package runs in the same display-less environment, so its failure comes from the
    // truncated data and not from a missing platform.
    broken.setProcessEnvironment(env);
    broken.start(ctl, {"skin-info", cut.fileName()});
    ASSERT_TRUE(broken.waitForFinished(60000));
    EXPECT_EQ(broken.exitCode(), 1);
    EXPECT_TRUE(broken.readAllStandardError().contains("main.bmp"));
}

// Both built-in skins carry 2x art for every picture, each exactly twice its 1x picture.
TEST(BuiltSkins, EveryPictureHasItsTwoXArt) {
    EnsureApp();
    for (const char* name : {"Default.vnsk", "Midnight.vnsk"}) {
        QFile file(QDir(BinDir()).filePath(QStringLiteral("Skins/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        TSkinPackage package;
        ASSERT_TRUE(ParseSkinPackage(file.readAll(), package)) << name;
        for (int i = 0; i < SkinPartCount; ++i) {
            // Font parts are skipped: only picture parts are decoded as BMP here.
            if (IsFontPart(i))
                continue;
            QImage base, twice;
            ASSERT_TRUE(base.loadFromData(package.Parts[i], "BMP")) << name << " part " << i;
            ASSERT_TRUE(twice.loadFromData(package.HiResParts[i], "BMP")) << name << " part " << i;
            // A 320x118 picture needs 640x236 2x art, with no rounding allowed.
            EXPECT_EQ(twice.size(), base.size() * 2) << name << " part " << i;
            // Window pictures keep the key colour in the same corner.
            if (IsKeyedPart(i)) {
                // Only the corner pixel is compared, since window shapes are keyed by that colour.
                EXPECT_EQ(twice.pixel(0, 0), base.pixel(0, 0)) << name << " part " << i;
            }
        }
    }
}
