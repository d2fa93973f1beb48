// Runs at the screen ratio the build names (VORNEL_TEST_SCALE, set as QT_SCALE_FACTOR before the
// application starts): the skinned main window keeps its logical size, places and shape, and shows
// as many pixels as the screen has.
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/skin_scale.h"
#include "ui/main/main_window.h"
#include "window_art_support.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

constexpr double kScale = VORNEL_TEST_SCALE;

} // namespace

TEST(VORNEL_TEST_SUITE, MainWindowKeepsLogicalPlacesAndShowsEveryPixel) {
    for (const char* name : {"Default.vnsk", "Midnight.vnsk"}) {
        TSkin skin;
        ASSERT_TRUE(LoadBuiltSkin(QString::fromLatin1(name), skin)) << name;
        OptionsModel options;
        TMain_Window window(options);
        ASSERT_TRUE(window.CallBackSkinLoad(skin));
        window.show();
        ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), kScale);
        EXPECT_EQ(window.size(), QSize(320, 118)) << name;
        EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 320, 118)) << name;
        EXPECT_FALSE(window.mask().contains(QPoint(0, 0))) << name;
        auto* play = window.findChild<TImgButton*>(QStringLiteral("ImgButton1"));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->geometry(), QRect(44, 90, 28, 24)) << name;
        EXPECT_EQ(window.childAt(play->geometry().center()), play) << name;

        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(qRound(320 * kScale), qRound(118 * kScale))) << name;
        // Inside the shape no pixel shows the key colour, not even blended at a fractional ratio.
        const QRegion shape = window.mask();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint logical(int(x / kScale), int(y / kScale));
                if (shape.contains(logical)) {
                    ASSERT_NE(shot.pixel(x, y) & 0xFFFFFFu, 0xFF00FFu) << name << " " << x << "," << y;
                }
            }
        // Glyph edges are drawn at the screen's pixels, not enlarged from 1x.
        if (kScale == 2) {
            const QRect glyphs(28, 180, 408, 48);
            EXPECT_GT(MixedBlockShare(shot, glyphs), 0.03) << name;
            const QImage art = SkinPicture(skin, spMainBack, TSkinScale{2, 1});
            EXPECT_EQ(shot.pixel(12, 130), art.pixel(12, 130)) << name;
        }
    }
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
