/*
 * Tests the image-drawn playlist widget against a model of 20 tracks. The drag tests cover
 * reordering by at least half a row, keeping the playing track marked and restoring the selection
 * on a release outside. Other tests cover the scroll range, row hints, batching of change signals,
 * keys the player can take, which tracks can be dragged out as files, and the pure ReorderTarget
 * decision table. Every pixel figure assumes the fixture's 200x300 list with 30-pixel rows, so ten
 * rows show at once.
 */
#include "playlist/list_opener.h"
#include "skin/img_play_list.h"
#include "skin/reorder_drag.h"
#include "support/test_files.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class ListFixture : public ::testing::Test {
protected:
    // The model is attached before the tracks are added, so the list sees each addition.
    void SetUp() override {
        list.resize(200, 300);
        list.SetModel(&model);
        for (int i = 0; i < 20; ++i)
            model.AddItem_(MakeFileTrack(QStringLiteral("/m/T%1.mp3").arg(i)));
        list.show();
        // RowPoint and every expected number below depend on 30-pixel rows, so a different height
        // stops the test here.
        ASSERT_EQ(list.RowHeight(), 30);
    }
    // Maps a row and a height within it to a point in the widget, allowing for scrolling; row 3
    // with PosScroll 1 and offset 15 gives y = 2 * 30 + 15 = 75.
    QPoint RowPoint(int row, int offset = 15) const {
        return QPoint(50, (row - list.PosScroll()) * 30 + offset);
    }

    TPlayListModel model;
    TImgPlayList list;
};

} // namespace

TEST_F(ListFixture, DraggingByHalfARowMovesTheTrackAndKeepsThePlayingOne) {
    list.SetPlayedIndex(1);
    // Press at y 40 and release at y 70 moves the pointer one full row, more than the half-row
    // threshold.
    QTest::mousePress(&list, Qt::LeftButton, {}, RowPoint(1, 10));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, RowPoint(2, 10));
    EXPECT_EQ(model.GetItem_(2)->Name, QStringLiteral("T1"));
    EXPECT_EQ(model.GetItem_(1)->Name, QStringLiteral("T2"));
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.PlayedIndex(), 2);
}

TEST_F(ListFixture, DraggingByLessThanHalfARowDoesNotMove) {
    // Press at y 58 and release at y 65 cross into the next row but move only 7 pixels, under the
    // 15-pixel half row.
    QTest::mousePress(&list, Qt::LeftButton, {}, RowPoint(1, 28));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, RowPoint(2, 5)); // next row, 7 pixels further
    EXPECT_EQ(model.GetItem_(1)->Name, QStringLiteral("T1"));
    EXPECT_EQ(model.GetItem_(2)->Name, QStringLiteral("T2"));
}

TEST_F(ListFixture, ReleaseOutsideRestoresTheSelectionAtThePress) {
    list.SetItemIndex(4);
    QTest::mousePress(&list, Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(list.ItemIndex(), 1);
    // y 400 is below the 300-pixel widget, so the drag is dropped and the selection from before
    // the press comes back.
    QTest::mouseRelease(&list, Qt::LeftButton, {}, QPoint(50, 400));
    EXPECT_EQ(list.ItemIndex(), 4);
    EXPECT_EQ(model.GetItem_(1)->Name, QStringLiteral("T1"));
}

TEST_F(ListFixture, ScrollingByPosScrollAndTheScrollRange) {
    // 20 tracks minus 10 visible rows gives a maximum scroll of 10.
    EXPECT_EQ(list.MaxScroll(), 20 - 300 / 30);
    EXPECT_EQ(list.ItemsInRectCount(), 10);
    list.SetPosScroll(1);
    EXPECT_EQ(list.ItemAt(QPoint(5, 5)), 1);
    list.SetPosScroll(500);
    EXPECT_EQ(list.PosScroll(), list.MaxScroll());
    QSignalSpy scrolled(&list, &TImgPlayList::ScrollChanged);
    list.SetPosScroll(0);
    list.SetItemIndex(15); // selecting a row out of view scrolls to it
    EXPECT_LE(list.PosScroll(), 15);
    EXPECT_GT(list.PosScroll() + 10, 15);
    // One ScrollChanged is expected across both the SetPosScroll(0) call and the scroll caused by
    // the selection.
    EXPECT_EQ(scrolled.count(), 1);
    // y 299 is the last pixel row, and 299 / 30 = 9 rows below the top visible one.
    EXPECT_EQ(list.ItemAt(QPoint(5, 299)), list.PosScroll() + 9);
}

TEST_F(ListFixture, ItemHintIsNumberDotName) {
    EXPECT_EQ(list.ItemHint(0), QStringLiteral("1.T0"));
    // Index 20 is one past the last of the 20 tracks, so it has no hint.
    EXPECT_TRUE(list.ItemHint(20).isEmpty());
}

TEST_F(ListFixture, ChangesAreReportedOncePerEventLoopTurn) {
    QSignalSpy changed(&list, &TImgPlayList::Changed);
    for (int i = 0; i < 100; ++i)
        model.AddItem_(MakeFileTrack(QStringLiteral("/m/more.mp3")));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ListFixture, KeysMoveTheSelectionUnlessThePlayerTakesThem) {
    list.SetItemIndex(3);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 4);
    // The handler consumes only Key_Up, so Up leaves the selection at 4 while End still reaches
    // the last track, 19.
    QObject::connect(&list, &TImgPlayList::KeyDown,
                     [](QKeyEvent* event, bool& consumed) { consumed = event->key() == Qt::Key_Up; });
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.ItemIndex(), 4);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.ItemIndex(), 19);
}

TEST(DragOut, OffersLocalFilesOnly) {
    TScratch scratch;
    TTrackData local;
    local.filename = scratch.Touch(QStringLiteral("a.mp3"));
    const auto data = MakeDragOutData(local);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(local.filename)}));

    TTrackData cue = local;
    cue.CUEFlag = cue.OneFile = true;
    // A CUE track inside one shared file is refused. The other refusals are a stream URL and a
    // path never created in the scratch folder.
    EXPECT_FALSE(MakeDragOutData(cue));
    TTrackData multiFileCue = local;
    multiFileCue.CUEFlag = true;
    EXPECT_TRUE(MakeDragOutData(multiFileCue));
    TTrackData stream;
    stream.filename = QStringLiteral("http://127.0.0.1/live");
    EXPECT_FALSE(MakeDragOutData(stream));
    TTrackData gone;
    gone.filename = scratch.Path(QStringLiteral("gone.mp3"));
    EXPECT_FALSE(MakeDragOutData(gone));
}

// The row height is 30, so a move counts only from 15 pixels. Targets outside 0..count-1 are
// clamped, and a clamp that lands on the pressed row gives no move. An unselected row and a press
// index of -1 never move.
TEST(ReorderDecision, Table) {
    struct Case {
        int press, current, count;
        bool selected;
        int pressY, currentY;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {1, 2, 5, true, 40, 55, 2},            // exactly half a row
        {1, 2, 5, true, 40, 54, std::nullopt}, // less than half
        {1, 1, 5, true, 40, 80, std::nullopt}, // same row
        {1, 9, 5, true, 40, 300, 4},           // below the last row: clamped
        {3, -2, 5, true, 100, 0, 0},           // above the first row
        {1, 2, 5, false, 40, 80, std::nullopt},
        {-1, 2, 5, true, 40, 80, std::nullopt},
        {4, 7, 5, true, 130, 230, std::nullopt}, // clamped back onto itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReorderTarget(c.press, c.current, c.count, c.selected, c.pressY, c.currentY, 30),
                  c.expected)
            << c.press << "->" << c.current;
}
