/*
 * Tests how TMainArt picks pictures from a skin: each control's own part, the pause or play strip,
 * the mini background with its fallback to the normal one, the zoom from double size and screen
 * ratio, and the mini left place. Every skin part is filled with its own flat colour, so a test
 * tells which part came back by comparing a single pixel.
 */
#include "skin/skin.h"
#include "ui/main/main_art.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// Each part a plain picture of its own colour, so a test sees which part was chosen.
TSkin ColouredSkin(bool withMiniBack) {
    TSkin skin;
    // The hue steps by 30 per part, so the nine parts get hues 0 to 240 and no two colours match.
    int hue = 0;
    for (TSkinPart part : {spMainBack, spMainOver, spSlider, spSliderDown, spVolumeSlider, spVolumeSliderDown,
                           spPlayStrip, spPauseStrip, spMiniBack}) {
        // Leaving the mini background out gives a skin with no picture for that part, which is the
        // case the fallback needs.
        if (part == spMiniBack && !withMiniBack)
            continue;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue, 255, 255));
        skin.Images[part] = image;
        hue += 30;
    }
    return skin;
}

bool Shows(const QImage& picture, const TSkin& skin, TSkinPart part) {
    // A null picture never counts as shown; otherwise only pixel (0, 0) is compared, which is
    // enough because each part is one flat colour.
    return !picture.isNull() && picture.pixel(0, 0) == skin.Image(part).pixel(0, 0);
}

} // namespace

TEST(MainArt, EachControlTakesItsOwnPart) {
    const TSkin skin = ColouredSkin(true);
    const TMainArt art;
    const TMainArt::ControlArt controls = art.Controls(skin);
    EXPECT_TRUE(Shows(controls.main, skin, spMainBack));
    EXPECT_TRUE(Shows(controls.positionSlider, skin, spSlider));
    EXPECT_TRUE(Shows(controls.volumeSlider, skin, spVolumeSlider));
    const TMainArt::HoverArt hover = art.Hover(skin);
    EXPECT_TRUE(Shows(hover.over, skin, spMainOver));
    EXPECT_TRUE(Shows(hover.positionSliderDown, skin, spSliderDown));
    EXPECT_TRUE(Shows(hover.volumeSliderDown, skin, spVolumeSliderDown));
    EXPECT_TRUE(Shows(art.PlayStrip(skin, true), skin, spPauseStrip));
    EXPECT_TRUE(Shows(art.PlayStrip(skin, false), skin, spPlayStrip));
}

TEST(MainArt, MiniFormShowsItsOwnBackgroundOnlyWhenTheSkinHasOne) {
    const TMainArt art;
    const TSkin withMini = ColouredSkin(true);
    EXPECT_TRUE(Shows(art.Background(withMini, TFrmMode::fmMini), withMini, spMiniBack));
    EXPECT_TRUE(Shows(art.Background(withMini, TFrmMode::fmNormal), withMini, spMainBack));
    const TSkin withoutMini = ColouredSkin(false);
    EXPECT_TRUE(Shows(art.Background(withoutMini, TFrmMode::fmMini), withoutMini, spMainBack));
}

// The double size doubles the pictures a window lays out; a screen's ratio adds pixels, not room.
TEST(MainArt, DoubleSizeAndScreenRatioScaleThePictures) {
    const TSkin skin = ColouredSkin(true);
    TMainArt art(true);
    // Double size gives a zoom of 2, so the 40 × 20 background comes back as 80 × 40 both in
    // pixels and in logical size.
    EXPECT_EQ(art.Zoom(), 2);
    QImage back = art.Background(skin, TFrmMode::fmNormal);
    EXPECT_EQ(back.size(), QSize(80, 40));
    EXPECT_EQ(LogicalSize(back), QSize(80, 40));

    art.SetDoubleSize(false);
    // With a screen ratio of 2 and no double size, the picture still has 80 × 40 pixels but
    // reports a logical size of 40 × 20, so the window's layout does not grow.
    art.SetDeviceRatio(2);
    back = art.Background(skin, TFrmMode::fmNormal);
    EXPECT_EQ(back.size(), QSize(80, 40));
    EXPECT_EQ(LogicalSize(back), QSize(40, 20));
    EXPECT_EQ(art.Scale(), (TSkinScale{2, 1}));
}

TEST(MainArt, MiniLeftFallsBackToTheNormalFormAndFollowsTheZoom) {
    struct Case {
        int miniLeft, normLeft;
        bool doubleSize;
        int expected;
    };
    // A mini left of 5 is used as it is and doubles to 10; -1 means none, so the normal left of 30
    // is taken and doubles to 60; 0 is a real place, not a fallback.
    for (const Case& c : {Case{5, 30, false, 5}, Case{5, 30, true, 10}, Case{-1, 30, false, 30},
                          Case{-1, 30, true, 60}, Case{0, 30, false, 0}}) {
        TControlPlace place;
        place.MiniLeft = c.miniLeft;
        place.NormLeft = c.normLeft;
        EXPECT_EQ(TMainArt(c.doubleSize).MiniLeft(place), c.expected) << c.miniLeft << " " << c.doubleSize;
    }
}
