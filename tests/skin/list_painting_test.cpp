/*
 * Tests the playlist's drawing helpers. The list background is cut into pieces and recomposed at
 * its design size and at larger sizes, and the controls are laid out for a given window size. Row
 * drawing is tested for name shortening, the second text line, scroll arithmetic, selection and
 * playing images, and zoom 2; the hint background is tested for stretching. Noise images, where
 * neighbouring pixels differ, make any piece drawn in the wrong place show up as a pixel mismatch.
 */
#include "skin/hint_background.h"
#include "skin/list_background.h"
#include "skin/list_painting.h"
#include "skin/skin_layout.h"
#include "skin_test_support.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A design image where every pixel differs from its neighbours, so any misplaced piece shows.
QImage NoiseImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed makes every run draw the same noise. The OR with 0xFF000000 keeps each pixel
    // opaque, so RGB32 comparisons are not disturbed by alpha bits.
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xFF000000u | random.generate());
    return image;
}

// Compares two equal-sized crops, taken at possibly different places in the two images.
bool SameRect(const QImage& a, QPoint atA, const QImage& b, QPoint atB, QSize size) {
    return a.copy(QRect(atA, size)) == b.copy(QRect(atB, size));
}

} // namespace

TEST(ListBackground, AtDesignSizeEqualsTheDesignOutsideTheInnerArea) {
    // Even W − 101 and even H: every stretched strip keeps its own width at the design size.
    for (const QSize design : {QSize(301, 400), QSize(303, 300)}) {
        const QImage image = NoiseImage(design.width(), design.height());
        const TListBackgroundPieces pieces = CutListBackground(image);
        ASSERT_TRUE(pieces.IsValid());
        const QImage composed = ComposeListBackground(pieces, design.width(), design.height());
        ASSERT_EQ(composed.size(), design);
        const int w = pieces.CornerWidth, h = pieces.CornerHeight;
        // Only the part inside the corner width plus 10 from each side, and between the top and
        // bottom corner heights, may differ from the design.
        const QRect inner(w + 10, h, design.width() - 2 * (w + 10), design.height() - 2 * h);
        int differing = 0;
        for (int y = 0; y < design.height(); ++y)
            for (int x = 0; x < design.width(); ++x)
                if (!inner.contains(x, y) && composed.pixel(x, y) != image.pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0) << design.width();
    }
}

TEST(ListBackground, WideningKeepsCornersAndCentredMiddlePiecesWhole) {
    const QImage image = NoiseImage(301, 400);
    const TListBackgroundPieces pieces = CutListBackground(image);
    const int w = pieces.CornerWidth, h = pieces.CornerHeight;
    // The targets widen the list, heighten it, and then do both at odd sizes, so centring has to
    // round.
    for (const QSize target : {QSize(520, 400), QSize(301, 700), QSize(777, 613)}) {
        const QImage composed = ComposeListBackground(pieces, target.width(), target.height());
        const int a = target.width(), b = target.height();
        // g is the left edge of the centred middle piece in the composed picture. It is compared
        // against the design's middle piece at column w + 10.
        const int g = (a - ListMiddleWidth) / 2;
        // The top middle, bottom middle, bottom-right corner and top-left corner must each come
        // through unstretched.
        EXPECT_TRUE(SameRect(composed, {g, 0}, image, {w + 10, 0}, {ListMiddleWidth, h}));
        EXPECT_TRUE(SameRect(composed, {g, b - h}, image, {w + 10, 400 - h}, {ListMiddleWidth, h}));
        EXPECT_TRUE(SameRect(composed, {a - w, b - h}, image, {301 - w, 400 - h}, {w, h}));
        EXPECT_TRUE(SameRect(composed, {0, 0}, image, {0, 0}, {w, h}));
        // The middle piece sits in the middle within a pixel.
        EXPECT_LE(std::abs((g + ListMiddleWidth / 2) - a / 2), 1);
        // Every row of a stretched side band is a copy of a design row of the band.
        const QRgb left = composed.pixel(0, h + (b - 2 * h) / 2);
        bool fromBand = false;
        for (int y = h; y < h + 20; ++y)
            fromBand = fromBand || image.pixel(0, y) == left;
        EXPECT_TRUE(fromBand);
    }
}

TEST(ListBackground, LayoutFollowsTheWindowSize) {
    const TPlaylistDesign design = SharedPlaylistDesign();

    // At the design size the computed layout must equal the fixed layout constants.
    const TPlaylistLayout atDesign = ComputePlaylistLayout(design, SkinLayout::PlaylistSize);
    EXPECT_EQ(atDesign.List, SkinLayout::PlaylistList);
    EXPECT_EQ(atDesign.ScrollBar, SkinLayout::PlaylistScrollBar);
    EXPECT_EQ(atDesign.Search, SkinLayout::PlaylistSearch);
    EXPECT_EQ(atDesign.CloseButton, SkinLayout::PlaylistClose);
    EXPECT_EQ(atDesign.Resizer, SkinLayout::PlaylistResizer);
    EXPECT_EQ(atDesign.Buttons[5], SkinLayout::PlaylistButton(5));

    const TPlaylistLayout wide = ComputePlaylistLayout(design, QSize(500, 600));
    // At 500x600 the list ends at column 12 + 465 - 1 = 476, so the scroll bar starts one pixel
    // later at 478.
    EXPECT_EQ(wide.List, QRect(12, 34, 465, 495));
    EXPECT_EQ(wide.ScrollBar.left(), 12 + 465 + 1);
    EXPECT_EQ(wide.ScrollBar.height(), 495);
    EXPECT_EQ(wide.Search.width(), 452);
    EXPECT_EQ(wide.CloseButton.right(), 500 - 10 - 1);
    EXPECT_EQ(wide.Resizer.bottomRight(), QPoint(499, 599));
    // The buttons are centred: (500 - 101) / 2 = 199, and they sit 22 + 14 pixels above the
    // bottom, at y 564.
    EXPECT_EQ(wide.Buttons[0].topLeft(), QPoint((500 - 101) / 2, 600 - 22 - 14));
    // right() + 1 is the first column after a button, and the next button starts 3 columns after
    // that.
    EXPECT_EQ(wide.Buttons[1].left(), wide.Buttons[0].right() + 1 + 3);
    EXPECT_EQ(wide.ListButton.top(), wide.Buttons[0].top());
}

TEST(ListPainting, ShorteningCutsThreeAtATimeAndAddsDots) {
    EnsureApp();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    const QString longName = QStringLiteral("Artist - A very long title that never fits in the row");
    // The limit is the pixel width of the name's first 15 characters in an 11-pixel font.
    const int limit = metrics.horizontalAdvance(QStringLiteral("Artist - A very"));
    const QString shortened = ShortenItemName(longName, metrics, limit);
    ASSERT_TRUE(shortened.endsWith(QStringLiteral("...")));
    const QString kept = shortened.chopped(3);
    EXPECT_TRUE(longName.startsWith(kept));
    // Characters are removed in threes, so the number removed is a multiple of three.
    EXPECT_EQ((longName.size() - kept.size()) % 3, 0);
    EXPECT_LE(metrics.horizontalAdvance(kept), limit);
    EXPECT_EQ(ShortenItemName(QStringLiteral("Short"), metrics, 500), QStringLiteral("Short"));
    // Too short to cut further: keeps at most three characters.
    EXPECT_EQ(ShortenItemName(QStringLiteral("WWWWWWW"), metrics, 1), QStringLiteral("W..."));
}

TEST(ListPainting, SecondLineAndScrollFigures) {
    const TListRowTexts texts{QStringLiteral("A"), QStringLiteral("03:25 "), QStringLiteral("MP3"),
                              QStringLiteral("320"), QStringLiteral("44,1")};
    // The second line holds the type, the rate in KHz and the bitrate in Kbps, but not the name or
    // the length.
    EXPECT_EQ(ItemSecondLine(texts), QStringLiteral(".::MP3::. 44,1 KHz 320 Kbps"));
    // 295 / 30 holds 9 whole rows, so 20 tracks scroll at most 20 - 9 = 11; with 3 tracks the
    // result is clamped to 0.
    EXPECT_EQ(MaxScroll(20, 295, 30), 11);
    EXPECT_EQ(MaxScroll(3, 295, 30), 0);
    // The visible count is 10 at 295 pixels (9.83 rows) but 9 at 280 pixels (9.33 rows).
    EXPECT_EQ(ItemsInRectCount(295, 30), 10);
    EXPECT_EQ(ItemsInRectCount(280, 30), 9);
}

TEST(ListPainting, SelectedAndPlayingRowsUseTheirImages) {
    EnsureApp();
    TListLook look;
    look.ListColor = QColor(250, 250, 250);
    QImage select(20, 30, QImage::Format_RGB32);
    select.fill(QColor(0, 0, 200));
    QImage play(20, 30, QImage::Format_RGB32);
    play.fill(QColor(0, 200, 0));
    QImage mark(22, 30, QImage::Format_RGB32);
    mark.fill(QColor(90, 90, 90));
    look.SelectItemBMP = select;
    look.PlayItemBMP = play;
    look.ItemImageNormBMP = look.ItemImageSelectBMP = look.ItemImagePlayBMP = mark;
    const TListRowTexts texts{QStringLiteral("Name"), QStringLiteral("01:00 "), QStringLiteral("OGG"),
                              QStringLiteral("n/a"), QStringLiteral("48")};
    auto paintRow = [&](bool selected, bool playing) {
        QImage canvas(200, 30, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        DrawListItem(p, QRect(0, 0, 200, 30), 0, texts, selected, playing, 200, look);
        return canvas;
    };
    // Pixel (195, 29), at the right end of the row's bottom line, shows the row background. An
    // idle row is plain ListColor, a selected row takes the select image, and a row that is both
    // selected and playing takes the play image.
    EXPECT_EQ(QColor(paintRow(false, false).pixel(195, 29)), look.ListColor);
    EXPECT_EQ(QColor(paintRow(true, false).pixel(195, 29)), QColor(0, 0, 200));
    EXPECT_EQ(QColor(paintRow(true, true).pixel(195, 29)), QColor(0, 200, 0));
    // (5, 5) falls inside the 22-pixel mark image drawn at the row's left.
    EXPECT_EQ(QColor(paintRow(false, false).pixel(5, 5)), QColor(90, 90, 90));
}

TEST(HintBackground, StretchesOnlyTheMiddleColumn) {
    const QImage background = NoiseImage(40, 22);
    // Widening the 40-pixel background to 100 keeps the first 16 and last 20 columns intact. Only
    // the columns between them are stretched.
    const QImage wide = ComposeHintBackground(background, 100);
    ASSERT_EQ(wide.size(), QSize(100, 22));
    EXPECT_TRUE(SameRect(wide, {0, 0}, background, {0, 0}, {16, 22}));
    EXPECT_TRUE(SameRect(wide, {80, 0}, background, {20, 0}, {20, 22}));
    EXPECT_EQ(ComposeHintBackground(background, 30).width(), 30);
}

// In double size a row keeps the design's slices (sampled above the texts): the two kept edge
// columns become four, and the stretched middle starts at design column 3, not picture column 3.
TEST(ListPainting, DoubleSizeRowsKeepTheDesignSlices) {
    EnsureApp();
    QImage design(20, 30, QImage::Format_RGB32);
    for (int x = 0; x < design.width(); ++x)
        for (int y = 0; y < design.height(); ++y)
            design.setPixel(x, y, qRgb(x * 10, 100, 200 - x * 5));
    auto paintRow = [&](int zoom) {
        TListLook look;
        look.Zoom = zoom;
        // scaled uses fast transformation by default, which doubles each pixel, so the zoomed
        // image holds the same slices as the design.
        look.SelectItemBMP = design.scaled(design.size() * zoom); // sharp doubling: same slices
        QImage canvas(200 * zoom, 30 * zoom, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        DrawListItem(p, QRect(QPoint(0, 0), canvas.size()), 0, {}, true, false, canvas.width(), look);
        return canvas;
    };
    const QImage single = paintRow(1);
    const QImage doubled = paintRow(2);
    TListLook imageless;
    imageless.Zoom = 2;
    // Even with no images, the row height is the design's 30 times the zoom of 2.
    EXPECT_EQ(imageless.RowHeight(), 60);
    for (int x : {0, 1, 2, 198, 199})
        EXPECT_EQ(doubled.pixel(2 * x, 4), single.pixel(x, 2)) << x;
    for (int x : {0, 1, 198, 199})
        EXPECT_EQ(doubled.pixel(2 * x + 1, 5), single.pixel(x, 2)) << x;
}
