/*
 * Tests TMainForm's rule for where the window's left edge goes when switching between the normal
 * and mini forms. It also covers each form's own run-string interval and opacity, and how
 * FormPlace lays mini bounds over normal ones and applies the zoom. Look is checked as well: it
 * combines a skin, a TMainArt and the window's place into the background and left edge to use.
 * Each case table pairs inputs with an expected value and labels any failure with its case.
 */
#include "skin/skin.h"
#include "ui/main/main_art.h"
#include "ui/main/main_form.h"

#include <gtest/gtest.h>

// Narrowing into the mini form keeps the edge nearer the work area's side; the normal form goes back
// to where the user left it.
TEST(MainForm, WindowGoesTowardsTheNearerEdgeOfItsWorkArea) {
    struct Case {
        const char* what;
        TFrmMode mode;
        int left, width;
        QRect area;
        int expected;
    };
    // The left the user last gave the normal form; going back to the normal form returns there
    // whatever the current left is.
    const int normalLeft = 333;
    const QRect screen(0, 0, 1000, 800);
    const QRect leftPanel(200, 0, 800, 800); // a panel takes the screen's first 200 pixels
    const QRect secondScreen(1000, 0, 1000, 800);
    for (const Case& c : {
             // The mini width is 262 throughout. A 320-wide window at 100 has its middle at 260,
             // nearer the left edge, so the left stays. At 600 its right edge at 920 is nearer, so
             // that edge is kept and the left becomes 920 - 262 = 658. At 340 the middle is
             // exactly 500, and a tie keeps the left.
             Case{"left half keeps its left edge", TFrmMode::fmMini, 100, 320, screen, 100},
             Case{"right half keeps its right edge", TFrmMode::fmMini, 600, 320, screen, 600 + 320 - 262},
             Case{"as near both edges keeps the left", TFrmMode::fmMini, 340, 320, screen, 340},
             Case{"one pixel nearer the right", TFrmMode::fmMini, 341, 320, screen, 341 + 320 - 262},
             Case{"a left panel moves the middle", TFrmMode::fmMini, 440, 320, leftPanel, 440},
             Case{"a second screen counts from its own edge", TFrmMode::fmMini, 1100, 320, secondScreen,
                  1100},
             Case{"right on a second screen", TFrmMode::fmMini, 1600, 320, secondScreen, 1600 + 320 - 262},
             Case{"half outside on the right", TFrmMode::fmMini, 900, 320, screen, 900 + 320 - 262},
             Case{"normal form goes back", TFrmMode::fmNormal, 700, 262, screen, normalLeft},
         }) {
        // The fields are filled in the order current left, current width, stored normal left, work
        // area, matching the case's own fields.
        const TMainFormWindow window{c.left, c.width, normalLeft, c.area};
        EXPECT_EQ(TMainForm::Left(c.mode, window, 262), c.expected) << c.what;
    }
}

TEST(MainForm, EachFormHasItsOwnSpeedAndOpacity) {
    // The values are read as the normal and mini run-string intervals, the normal and mini
    // transparency switches, then the normal and mini opacities out of 255. With the normal switch
    // off, the normal form is fully opaque.
    const TMainForm both({28, 24, true, true, 200, 100});
    EXPECT_EQ(both.RunStringInterval(TFrmMode::fmNormal), 28);
    EXPECT_EQ(both.RunStringInterval(TFrmMode::fmMini), 24);
    EXPECT_DOUBLE_EQ(both.Opacity(TFrmMode::fmNormal), 200 / 255.0);
    EXPECT_DOUBLE_EQ(both.Opacity(TFrmMode::fmMini), 100 / 255.0);
    const TMainForm miniOnly({28, 24, false, true, 200, 100});
    EXPECT_DOUBLE_EQ(miniOnly.Opacity(TFrmMode::fmNormal), 1.0);
    EXPECT_DOUBLE_EQ(miniOnly.Opacity(TFrmMode::fmMini), 100 / 255.0);
}

TEST(MainForm, MiniBoundsOverrideTheNormalOnesOneByOne) {
    TControlPlace place;
    place.NormVisible = true;
    place.NormLeft = 18, place.NormTop = 50, place.NormWidth = 170, place.NormHeight = 16;
    place.MiniVisible = true;
    struct Case {
        int miniLeft, miniTop, miniWidth, miniHeight, zoom;
        QRect expected;
    };
    // A -1 in a mini field means that field alone keeps its normal value. In the second case only
    // the left and height are overridden, giving (184, 50, 170, 18). Zeros are real values. With a
    // zoom of 2, every field is doubled after merging, giving (368, 100, 340, 36).
    for (const Case& c :
         {Case{-1, -1, -1, -1, 1, QRect(18, 50, 170, 16)}, Case{184, -1, -1, 18, 1, QRect(184, 50, 170, 18)},
          Case{0, 0, 10, 10, 1, QRect(0, 0, 10, 10)}, Case{184, -1, -1, 18, 2, QRect(368, 100, 340, 36)}}) {
        place.MiniLeft = c.miniLeft, place.MiniTop = c.miniTop;
        place.MiniWidth = c.miniWidth, place.MiniHeight = c.miniHeight;
        const TFormPlace mini = FormPlace(place, TFrmMode::fmMini, c.zoom);
        EXPECT_TRUE(mini.visible);
        EXPECT_EQ(mini.bounds, c.expected);
        // The normal bounds ignore every mini field and only follow the zoom.
        EXPECT_EQ(FormPlace(place, TFrmMode::fmNormal, c.zoom).bounds,
                  QRect(18 * c.zoom, 50 * c.zoom, 170 * c.zoom, 16 * c.zoom));
    }
    place.MiniVisible = false;
    const TFormPlace hidden = FormPlace(place, TFrmMode::fmMini, 1);
    EXPECT_FALSE(hidden.visible);
    EXPECT_FALSE(hidden.bounds) << "a control hidden in the mini form keeps its place";
    place.NormVisible = false;
    EXPECT_FALSE(FormPlace(place, TFrmMode::fmNormal, 1).visible);
}

TEST(MainForm, LookTakesTheFormsBackgroundAndSize) {
    TSkin skin;
    skin.Images[spMainBack] = QImage(320, 118, QImage::Format_RGB32);
    skin.Images[spMainBack].fill(Qt::red);
    skin.Images[spMiniBack] = QImage(262, 30, QImage::Format_RGB32);
    skin.Images[spMiniBack].fill(Qt::blue);
    // Built from empty options; only the background and the left edge are checked.
    const TMainForm form({});
    TMainArt art;
    // A 320-wide window at 900 in a 1280-wide area has its middle at 1060, past 640, so its right
    // edge at 1220 is kept and the mini left becomes 1220 - 262 = 958.
    const TMainFormWindow window{900, 320, 50, QRect(0, 0, 1280, 800)};
    const TMainFormLook mini = form.Look(TFrmMode::fmMini, &skin, art, window);
    EXPECT_EQ(mini.background.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(mini.left, 900 + 320 - 262) << "narrowed by the mini background's width";
    EXPECT_TRUE(mini.placed);
    art.SetDoubleSize(true);
    // With double size, the mini background counts as 524 wide, so the left moves to 1220 - 524 =
    // 696.
    const TMainFormLook mini2 = form.Look(TFrmMode::fmMini, &skin, art, window);
    EXPECT_EQ(mini2.left, 900 + 320 - 2 * 262);

    // Without a skin there is no background to size the form, so Look reports it unplaced and
    // keeps the current left.
    const TMainFormLook bare = form.Look(TFrmMode::fmMini, nullptr, art, window);
    EXPECT_TRUE(bare.background.isNull());
    EXPECT_FALSE(bare.placed);
    EXPECT_EQ(bare.left, 900) << "without a skin the width stays";
}
