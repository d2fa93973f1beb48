/*
 * Builds a track list's row look from a skin at a zoom, and paints rows with it. A selected row
 * gets the selection picture stretched across it; any other row gets the list colour. A playing
 * row is then painted again with the playing picture, icon and fonts. Each row has two text lines:
 * the name left and the time right on top, and the format, frequency and bit rate below. Two
 * helpers turn list and row heights into scroll counts.
 */
#include "skin/list_painting.h"

#include "skin/skin.h"
#include "skin/skin_scale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace {

TListFont FontOf(const TSkinFont& spec, int zoom) {
    return {MakeSkinFont(spec, zoom), SkinFontColor(spec)};
}

// The row image in three slices: two edge columns each side kept, columns 3–17 stretched between
// (design columns, zoom times as many in a double-size picture).
void DrawRowImage(QPainter& p, const QRect& row, const QImage& image, int zoom) {
    // A missing picture leaves the row as it is.
    if (image.isNull())
        return;
    // Source columns are logical; the picture may hold more pixels per column than one.
    const qreal r = image.devicePixelRatio();
    const int h = row.height();
    const int iw = LogicalSize(image).width();
    const qreal ih = image.height();
    // Edges, middle source and margins all scale with zoom, so a double-size picture keeps its
    // slices' shapes.
    const int edge = 2 * zoom;
    const auto columns = [r, ih](qreal left, qreal width) { return QRectF(left * r, 0, width * r, ih); };
    p.drawImage(QRectF(row.left(), row.top(), edge, h), image, columns(0, edge));
    p.drawImage(QRectF(row.left() + edge, row.top(), row.width() - 2 * edge, h), image,
                columns(3 * zoom, qMax(1, qMin(15 * zoom, iw - 3 * zoom))));
    // row.right() is the last pixel, so + 1 − edge puts the right edge flush with the row's end.
    p.drawImage(QRectF(row.right() + 1 - edge, row.top(), edge, h), image, columns(qMax(0, iw - edge), edge));
}

void DrawTexts(QPainter& p, const QRect& row, int index, const TListRowTexts& texts, int listWidth,
               const TListLook& look, const TListFont& top, const TListFont& down) {
    const int d = LogicalSize(look.ItemImageNormBMP).width();
    // d is where texts start (after the item icon), and c is where they end; the scroll bar's 18 ×
    // zoom pixels are left free when it shows.
    const int c = listWidth - (look.ShowScroll ? 18 * look.Zoom : 0);
    const QFontMetrics topMetrics(top.Font);
    const int timeWidth = topMetrics.horizontalAdvance(texts.time);
    QString name = texts.Name;
    // The number is added before shortening, so "1." counts toward the name's width.
    if (look.AddNum)
        name = QString::number(index + 1) + QLatin1Char('.') + name;
    // Example: listWidth 300, scroll bar shown, zoom 1, icon 20 and time 30 wide give c = 282 and
    // leave 217 pixels for the name.
    name = ShortenItemName(name, topMetrics, c - d - timeWidth - 15 * look.Zoom);

    p.setFont(top.Font);
    p.setPen(top.Color);
    p.drawText(QPoint(row.left() + d, row.top() + topMetrics.ascent()), name);
    p.drawText(QPoint(row.left() + c - timeWidth, row.top() + topMetrics.ascent()), texts.time);

    const QFontMetrics downMetrics(down.Font);
    p.setFont(down.Font);
    p.setPen(down.Color);
    // The second line starts halfway down the row; each line's baseline sits one ascent below its
    // top.
    p.drawText(QPoint(row.left() + d, row.top() + look.RowHeight() / 2 + downMetrics.ascent()),
               ItemSecondLine(texts));
}

} // namespace

int TListLook::RowHeight() const {
    // Without a selection picture, rows default to 30 pixels per zoom step.
    return SelectItemBMP.isNull() ? 30 * Zoom : LogicalSize(SelectItemBMP).height();
}

TListLook ListLookFromSkin(const TSkin& skin, const QColor& listColor) {
    // A default-made scale is used. ShowScroll and AddNum stay false in both overloads, so callers
    // set them.
    return ListLookFromSkin(skin, listColor, TSkinScale{});
}

TListLook ListLookFromSkin(const TSkin& skin, const QColor& listColor, const TSkinScale& scale) {
    TListLook look;
    const TSkinFonts& f = skin.Fonts;
    look.NormalItemTopFont = FontOf(f.TNR, scale.Zoom);
    look.SelectItemTopFont = FontOf(f.TSL, scale.Zoom);
    look.PlayItemTopFont = FontOf(f.TPL, scale.Zoom);
    look.NormalItemDownFont = FontOf(f.DNR, scale.Zoom);
    look.SelectItemDownFont = FontOf(f.DSL, scale.Zoom);
    look.PlayItemDownFont = FontOf(f.DPL, scale.Zoom);
    look.SelectItemBMP = SkinPicture(skin, spSelectItem, scale);
    look.PlayItemBMP = SkinPicture(skin, spPlayItem, scale);
    look.ItemImageNormBMP = SkinPicture(skin, spItemImageNorm, scale);
    look.ItemImageSelectBMP = SkinPicture(skin, spItemImageSelect, scale);
    look.ItemImagePlayBMP = SkinPicture(skin, spItemImagePlay, scale);
    look.ListColor = listColor;
    look.Zoom = scale.Zoom;
    return look;
}

QString ShortenItemName(const QString& name, const QFontMetrics& metrics, int maxWidth) {
    if (metrics.horizontalAdvance(name) <= maxWidth)
        return name;
    QString text = name;
    // Example: a five-character name that is too wide loses three characters, leaving two; the
    // loop then stops because fewer than four remain, giving "ab...".
    while (metrics.horizontalAdvance(text) > maxWidth && text.size() >= 4)
        text.chop(3);
    return text + QStringLiteral("...");
}

QString ItemSecondLine(const TListRowTexts& texts) {
    return QStringLiteral(".::") + texts.Format + QStringLiteral("::. ") + texts.Freq +
           QStringLiteral(" KHz ") + texts.BitRate + QStringLiteral(" Kbps");
}

void DrawListItem(QPainter& p, const QRect& row, int index, const TListRowTexts& texts, bool selected,
                  bool playing, int listWidth, const TListLook& look) {
    // Fonts and pens are changed per line; restore hands the painter back to the caller unchanged.
    p.save();
    if (selected) {
        DrawRowImage(p, row, look.SelectItemBMP, look.Zoom);
        p.drawImage(row.topLeft(), look.ItemImageSelectBMP);
        DrawTexts(p, row, index, texts, listWidth, look, look.SelectItemTopFont, look.SelectItemDownFont);
    } else {
        p.fillRect(row, look.ListColor);
        p.drawImage(row.topLeft(), look.ItemImageNormBMP);
        DrawTexts(p, row, index, texts, listWidth, look, look.NormalItemTopFont, look.NormalItemDownFont);
    }
    // The playing look is painted after the selected or normal one, so a selected playing row
    // shows the playing look on top.
    if (playing) {
        DrawRowImage(p, row, look.PlayItemBMP, look.Zoom);
        p.drawImage(row.topLeft(), look.ItemImagePlayBMP);
        DrawTexts(p, row, index, texts, listWidth, look, look.PlayItemTopFont, look.PlayItemDownFont);
    }
    p.restore();
}

int MaxScroll(int count, int listHeight, int rowHeight) {
    // Guards the division below.
    if (rowHeight <= 0)
        return 0;
    // A list shorter than its view cannot scroll: never a negative maximum.
    return qMax(0, count - listHeight / rowHeight);
}

int ItemsInRectCount(int listHeight, int rowHeight) {
    if (rowHeight <= 0)
        return 0;
    // Rounds: 310 / 30 gives 10, but 320 / 30 gives 11, so a row more than half shown counts.
    return qRound(static_cast<double>(listHeight) / rowHeight);
}
