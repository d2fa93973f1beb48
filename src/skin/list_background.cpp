/*
 * Cuts a skin's playlist background into fixed corner and middle pieces once, then rebuilds a
 * background of any size from them. Strips of the design are stretched to fill the spaces between
 * the pieces. It also places the playlist window's controls for a window size, starting from their
 * designed rectangles. Example design of 300 × 200: w = 199 div 2 − 10 = 89 and h = 90. The middle
 * pieces are cut from x = 99 to 200, with a 10-pixel gap strip on each side of them.
 */
#include "skin/list_background.h"

#include "skin/skin_layout.h"
#include "skin/skin_scale.h"

#include <QPainter>

namespace {

// from is in the source's logical pixels.
void Stretch(QPainter& p, const QImage& source, const QRect& from, const QRect& to) {
    // An empty source or target is skipped; for example, a window so low that b − 2h is not
    // positive gets no side bands.
    if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
        return;
    // Source rectangles are logical, so they are multiplied by the picture's ratio to address its
    // real pixels.
    const qreal r = source.devicePixelRatio();
    p.drawImage(QRectF(to), source, QRectF(from.x() * r, from.y() * r, from.width() * r, from.height() * r));
}

} // namespace

TListBackgroundPieces CutListBackground(const QImage& design) {
    TListBackgroundPieces pieces;
    pieces.Design = design.convertToFormat(QImage::Format_RGB32);
    const QSize logical = LogicalSize(design);
    pieces.W = logical.width();
    pieces.H = logical.height();
    // Integer division: W = 300 gives (199 div 2) − 10 = 89, not 89.5.
    const int w = (pieces.W - ListMiddleWidth) / 2 - 10;
    const int h = pieces.H / 2 - 10;
    pieces.CornerWidth = w;
    pieces.CornerHeight = h;
    // Too small a design returns pieces with no images, and IsValid then rejects them in
    // ComposeListBackground.
    if (w <= 0 || h <= 0)
        return pieces;
    const QImage& d = pieces.Design;
    pieces.TopLeft = CutLogical(d, QRect(0, 0, w, h));
    pieces.TopRight = CutLogical(d, QRect(pieces.W - w, 0, w, h));
    pieces.BottomLeft = CutLogical(d, QRect(0, pieces.H - h, w, h));
    pieces.BottomRight = CutLogical(d, QRect(pieces.W - w, pieces.H - h, w, h));
    pieces.TopMiddle = CutLogical(d, QRect(w + 10, 0, ListMiddleWidth, h));
    pieces.BottomMiddle = CutLogical(d, QRect(w + 10, pieces.H - h, ListMiddleWidth, h));
    return pieces;
}

QImage ComposeListBackground(const TListBackgroundPieces& pieces, int a, int b) {
    if (!pieces.IsValid() || a <= 0 || b <= 0)
        return {};
    const QImage& d = pieces.Design;
    const int W = pieces.W;
    const int H = pieces.H;
    const int w = pieces.CornerWidth;
    const int h = pieces.CornerHeight;
    // g is where the middle pieces start. For a = 500, g = 399 div 2 = 199, which centres the
    // 101-pixel middle.
    const int g = (a - ListMiddleWidth) / 2;
    const int band = (W - ListMiddleWidth) / 2;

    const qreal ratio = d.devicePixelRatio();
    // The output keeps the design's ratio, so a double-size design gives a background with twice
    // the pixels per logical unit.
    QImage out(qRound(a * ratio), qRound(b * ratio), QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    // The inner area is the list's; the design's centre colour keeps any uncovered pixel calm.
    out.fill(d.pixel(d.width() / 2, d.height() / 2));
    QPainter p(&out);
    // Source mode copies each piece's pixels as they are instead of blending them over what lies
    // beneath.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Nearest-pixel stretching keeps the stretched strips' edges hard.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);

    // Side bands first: corners and middle pieces then overlap them cleanly at small sizes.
    Stretch(p, d, QRect(0, h, band, 20), QRect(0, h, band, b - 2 * h));
    // The right band ends at the window's right edge: for a = 500 and w = 89 it starts at 401 and,
    // being 99 wide, reaches 500.
    Stretch(p, d, QRect(W - band, h, band, 20), QRect(a - w - 10, h, band, b - 2 * h));

    // Gap strips between the corners and the middle pieces, top and bottom.
    for (const auto& [sourceY, targetY] : {std::pair{0, 0}, std::pair{H - h, b - h}}) {
        // The left gap runs from the corner to the middle piece (89 to 199, width 110 for a =
        // 500). The right gap runs from the middle's end to the right corner (300 to 411, width
        // 111).
        Stretch(p, d, QRect(w, sourceY, 10, h), QRect(w, targetY, g - w, h));
        Stretch(p, d, QRect(w + ListMiddleWidth + 10, sourceY, 10, h),
                QRect(g + ListMiddleWidth, targetY, a - w - g - ListMiddleWidth, h));
    }

    // Corners and middle pieces are drawn last, unscaled, over the stretched strips.
    p.drawImage(0, 0, pieces.TopLeft);
    p.drawImage(a - w, 0, pieces.TopRight);
    p.drawImage(0, b - h, pieces.BottomLeft);
    p.drawImage(a - w, b - h, pieces.BottomRight);
    p.drawImage(g, 0, pieces.TopMiddle);
    p.drawImage(g, b - h, pieces.BottomMiddle);
    return out;
}

TPlaylistLayout ComputePlaylistLayout(const TPlaylistDesign& design, QSize window) {
    const int a = window.width();
    const int b = window.height();
    TPlaylistLayout layout;
    layout.Resizer =
        QRect(QPoint(a - design.Resizer.width(), b - design.Resizer.height()), design.Resizer.size());
    // The list keeps its designed top-left and grows with the window: a 500 × 400 window gives a
    // 465 × 295 list.
    layout.List = QRect(design.List.topLeft(), QSize(a - 35, b - 105));
    layout.ScrollBar =
        QRect(layout.List.right() + 2, layout.List.top(), design.ScrollBar.width(), layout.List.height());
    layout.Search = QRect(design.Search.topLeft(), QSize(a - 48, design.Search.height()));
    layout.CloseButton = QRect(QPoint(a - 10 - design.CloseButton.width(), design.CloseButton.top()),
                               design.CloseButton.size());
    // All six buttons share one row 14 pixels above the bottom, measured with the first button's
    // height.
    const int y = b - design.Buttons[0].height() - 14;
    // The row starts at the same x as the middle pieces (199 for a = 500), with 3 pixels between
    // buttons.
    int x = (a - ListMiddleWidth) / 2;
    for (int i = 0; i < 6; ++i) {
        layout.Buttons[i] = QRect(QPoint(x, y), design.Buttons[i].size());
        x += design.Buttons[i].width() + 3;
    }
    // The list button keeps its designed left but moves down to the buttons' row.
    layout.ListButton = QRect(QPoint(design.ListButton.left(), y), design.ListButton.size());
    return layout;
}

TPlaylistDesign SharedPlaylistDesign() {
    TPlaylistDesign design;
    design.Resizer = SkinLayout::PlaylistResizer;
    design.List = SkinLayout::PlaylistList;
    design.ScrollBar = SkinLayout::PlaylistScrollBar;
    design.Search = SkinLayout::PlaylistSearch;
    design.CloseButton = SkinLayout::PlaylistClose;
    // Button indexes 0 to 5 fill Buttons in order.
    for (int i = 0; i < 6; ++i)
        design.Buttons[i] = SkinLayout::PlaylistButton(i);
    design.ListButton = SkinLayout::PlaylistListButton;
    return design;
}
