/*
 * Tests TSkinnedWindowDrag and ApplyKeyColourMask. The drag moves a frameless window so the point
 * grabbed at Start stays under the pointer. The mask cuts a skin image's key-coloured pixels out
 * of the window's shape. The fixture shows a 100 by 50 window, 40 pixels inside the top-left of
 * its work area.
 */
#include "skin/skin_test_support.h"
#include "skin/skinned_window.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Bases are built before members, so AppFirst makes the QApplication before window exists.
struct SkinnedWindowTest : ::testing::Test, AppFirst {
    QWidget window{nullptr, Qt::FramelessWindowHint | Qt::Tool};
    // Declared after window, which it moves.
    TSkinnedWindowDrag drag{window};

    SkinnedWindowTest() {
        window.resize(100, 50);
        window.move(WorkAreaFor(window).topLeft() + QPoint(40, 40));
        window.show();
    }
};

} // namespace

TEST_F(SkinnedWindowTest, DraggingKeepsTheGripUnderThePointerAndClampsOnlyWhenAsked) {
    const QRect area = WorkAreaFor(window);
    ASSERT_FALSE(area.isEmpty());
    const QPoint grip = window.pos() + QPoint(5, 5);
    drag.Start(grip);
    EXPECT_TRUE(drag.Active());
    drag.MoveTo(grip + QPoint(7, 3), true);
    // The grip was 5,5 inside the window, so moving the pointer by 7,3 moves the window from 40,40
    // to 47,43 within the area.
    EXPECT_EQ(window.pos(), area.topLeft() + QPoint(47, 43));

    // With clamping the window stops at the area's top-left corner, and going the other way it
    // stops with its bottom-right corner on the area's.
    drag.MoveTo(area.topLeft() - QPoint(500, 500), true);
    EXPECT_EQ(window.pos(), area.topLeft());
    drag.MoveTo(area.bottomRight() + QPoint(500, 500), true);
    EXPECT_EQ(window.geometry().bottomRight(), area.bottomRight());

    // Without clamping the window follows fully: the pointer at left − 195, less the 5-pixel grip,
    // puts the window at left − 200.
    drag.MoveTo(area.topLeft() - QPoint(200, 0) + QPoint(5, 5), false);
    EXPECT_EQ(window.x(), area.left() - 200);
    // End reports whether a drag was under way, so a second call returns false.
    EXPECT_TRUE(drag.End());
    EXPECT_FALSE(drag.End());
    // After letting go the window no longer follows.
    drag.MoveTo(area.center(), true);
    EXPECT_EQ(window.x(), area.left() - 200);
}

TEST_F(SkinnedWindowTest, TheKeyColourCutsTheShapeAndAnImageWithoutKeyLeavesItWhole) {
    QImage back(100, 50, QImage::Format_RGB32);
    back.fill(Qt::magenta);
    back.setPixel(0, 0, qRgb(255, 0, 255));
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            back.setPixel(x, y, qRgb(10, 20, 30));
    ApplyKeyColourMask(window, back);
    // Only the 20 by 10 block that is not magenta remains, and the mask is exactly that block.
    EXPECT_EQ(window.mask().boundingRect(), QRect(10, 10, 20, 10));
    EXPECT_EQ(window.mask().subtracted(QRegion(10, 10, 20, 10)), QRegion());

    QImage plain(100, 50, QImage::Format_RGB32);
    plain.fill(Qt::blue);
    plain.setPixel(0, 0, qRgb(255, 0, 255)); // one key pixel: the rest stays
    ApplyKeyColourMask(window, plain, true);
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(1, 0)));

    QImage allKey(100, 50, QImage::Format_RGB32);
    allKey.fill(qRgb(255, 0, 255));
    ApplyKeyColourMask(window, allKey, true);
    // An image made only of the key colour leaves an empty mask.
    EXPECT_TRUE(window.mask().isEmpty());
}
