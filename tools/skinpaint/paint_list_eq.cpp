/*
 * Paints the playlist and equaliser windows of a generated skin. Each window body is painted
 * twice, normal and hover, and the extra parts (slider knobs, row pills, row marks and a hint
 * background) are painted to match. Knobs take their backdrop colour from a pixel of the painted
 * normal body. Geometry comes from SkinLayout, so the art lines up with where the controls sit,
 * and the results go into TPaintedImages under the sp part ids along with the [list] font text.
 */
#include "skin/skin_layout.h"
#include "skin_art.h"

#include <QPainter>

using namespace SkinLayout;

namespace {

// Height of every row pill and row mark image; MarkWidth is the width of a mark image.
constexpr int RowHeight = 30;
constexpr int MarkWidth = 22;
// Knob sizes: the playlist scroll knob is tall and narrow, and the equaliser knob is wide and
// short.
constexpr QSize ListSlider{8, 24};
constexpr QSize EqSlider{14, 8};

// Draws a window title: an accent dot, then the text in small, bold, spaced letters 12 px to the
// right of at.
void PaintCaption(QPainter& p, const TSkinPalette& pal, QPoint at, const QString& text) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.Accent);
    p.drawEllipse(QPointF(at.x() + 3.5, at.y() + 8.5), 3.5, 3.5);
    QFont f(pal.FontFace);
    f.setPixelSize(10);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(f);
    p.setPen(pal.DisplayDim);
    p.drawText(QRect(at.x() + 12, at.y(), 200, 17), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.restore();
}

// A hover face gets a rounded pill, one pixel shorter at top and bottom, behind the glyph; pad
// shrinks the glyph box on each side.
void PaintFace(QPainter& p, const TSkinPalette& pal, const QRect& r, TGlyph glyph, bool hover,
               qreal pad = 2) {
    if (hover)
        FillRounded(p, QRectF(r).adjusted(0, 1, 0, -1), 4, pal.HoverPill, QColor());
    DrawGlyph(p, glyph, QRectF(r).adjusted(pad, pad, -pad, -pad), hover ? pal.GlyphHover : pal.Glyph);
}

QImage PaintPlaylist(const TSkinPalette& pal, int scale, bool hover) {
    QImage img = PaintBody(pal, PlaylistSize, 11, scale);
    QPainter p(&img);
    PaintCaption(p, pal, QPoint(14, 7), QStringLiteral("PLAYLIST"));
    // The panel surrounds both the list and the scroll bar: a 3 px margin, plus the bar width and
    // one more pixel on the right.
    FillRounded(p, PlaylistList.adjusted(-3, -3, 3 + PlaylistScrollBar.width() + 1, 3), 7, pal.Display,
                pal.DisplayBorder);
    p.fillRect(PlaylistList, pal.ListBack);
    // The scroll groove: the knob's centre runs along x = left + knob width.
    const qreal grooveX = PlaylistScrollBar.left() + ListSlider.width();
    // The groove is 3 px wide, centred on grooveX and inset 2 px at each end.
    FillRounded(p, QRectF(grooveX - 1.5, PlaylistScrollBar.top() + 2, 3, PlaylistScrollBar.height() - 4), 1.5,
                pal.Groove, QColor());
    FillRounded(p, PlaylistSearch, 6, pal.ListBack, pal.DisplayBorder);

    PaintFace(p, pal, PlaylistClose, TGlyph::Close, hover);
    const TGlyph glyphs[6] = {TGlyph::Add,       TGlyph::Remove,    TGlyph::Options,
                              TGlyph::RepeatAll, TGlyph::Favourite, TGlyph::Random};
    // The six toolbar buttons get no padding, so their glyphs fill the whole button rect.
    for (int i = 0; i < 6; ++i)
        PaintFace(p, pal, PlaylistButton(i), glyphs[i], hover, 0);
    {
        // The list button draws a menu glyph plus a small downward caret 25 to 33 px from its left
        // edge.
        const QRect r = PlaylistListButton;
        if (hover)
            FillRounded(p, QRectF(r).adjusted(0, 1, 0, -1), 5, pal.HoverPill, QColor());
        const QColor c = hover ? pal.GlyphHover : pal.Glyph;
        DrawGlyph(p, TGlyph::Menu, QRectF(r.left() + 4, r.top() + 3, 16, 16), c);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        QPolygonF caret;
        caret << QPointF(r.left() + 25, r.top() + 9) << QPointF(r.left() + 33, r.top() + 9)
              << QPointF(r.left() + 29, r.top() + 14);
        p.drawPolygon(caret);
    }
    // Grip dots in the bottom-right corner where the resizer sits.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Mix(pal.Glyph, pal.BodyBottom, 0.35));
    // Three rows of dots form a triangle: row 0 has one dot in column 2, row 1 has two and row 2
    // has three, so the filled corner is the bottom right.
    for (int row = 0; row < 3; ++row) {
        for (int col = 2 - row; col < 3; ++col)
            p.drawEllipse(
                QPointF(PlaylistResizer.left() + 3.5 + col * 3.5, PlaylistResizer.top() + 2.5 + row * 3.5),
                1.0, 1.0);
    }
    return img;
}

// Builds a row pill of the given width over the list background, one pixel shorter than the row.
// With leftOnly the pill is drawn 10 px wider than the image, so only its left end is rounded and
// its right end runs off the edge.
QImage PaintRow(const TSkinPalette& pal, int scale, const QColor& fill, int width, bool leftOnly) {
    QImage row = NewArt(QSize(width, RowHeight), QImage::Format_RGB32, scale);
    row.fill(pal.ListBack);
    QPainter p(&row);
    const QRectF pill(0, 0, leftOnly ? width + 10 : width, RowHeight - 1);
    FillRounded(p, pill, 2, fill, QColor());
    return row;
}

QImage PaintMark(const TSkinPalette& pal, int scale, const QColor& fill, TGlyph glyph, const QColor& colour) {
    // An invalid fill falls back to the list background; each mark is a left-only row piece with
    // its glyph in a 14 px box.
    QImage mark = PaintRow(pal, scale, fill.isValid() ? fill : pal.ListBack, MarkWidth, true);
    QPainter p(&mark);
    DrawGlyph(p, glyph, QRectF(4, 6, 14, 14), colour);
    return mark;
}

QImage PaintKnob(int scale, const QColor& backdrop, QSize size, const QColor& fill, const QColor& border) {
    QImage knob = NewArt(size, QImage::Format_RGB32, scale);
    knob.fill(backdrop);
    QPainter p(&knob);
    // The corner radius is half the short side, so the ends are fully round; an 8×24 knob gets 4,
    // less half a pixel to match the border inset.
    const qreal radius = qMin(size.width(), size.height()) / 2.0;
    FillRounded(p, QRectF(QPointF(0, 0), size), radius - 0.5, fill, border);
    return knob;
}

QString FrequencyText(int hz) {
    // Integer division gives whole kilohertz from 1000 Hz up: 16000 becomes "16k", and 1500
    // becomes "1k".
    return hz >= 1000 ? QStringLiteral("%1k").arg(hz / 1000) : QString::number(hz);
}

QImage PaintEqualizer(const TSkinPalette& pal, int scale, bool hover) {
    QImage img = PaintBody(pal, EqSize, 11, scale);
    QPainter p(&img);
    PaintCaption(p, pal, QPoint(EqPower.right() + 8, 7), QStringLiteral("EQUALIZER"));
    // The panel is inset 10 px at the sides, 28 px at the top and 8 px at the bottom.
    const QRect panel(10, 28, EqSize.width() - 20, EqSize.height() - 36);
    FillRounded(p, panel, 7, pal.Display, pal.DisplayBorder);

    // Scale: +15, 0 and −15 dB lines behind the bands.
    const QRect first = EqBand(0);
    // The lines pass through the knob centre at the top and bottom of band 0's travel and midway
    // between; all bands share these rows.
    const int top = first.top() + EqSlider.height() / 2;
    const int bottom = first.bottom() - EqSlider.height() / 2;
    p.setPen(QPen(Mix(pal.Display, pal.DisplayBorder, 0.7), 1, Qt::DotLine));
    for (int y : {top, (top + bottom) / 2, bottom})
        p.drawLine(panel.left() + 8, y, panel.right() - 8, y);

    QFont f(pal.FontFace);
    f.setPixelSize(9);
    p.setFont(f);
    for (int i = 0; i < EqBandCount; ++i) {
        const QRect band = EqBand(i);
        // Each groove is centred on x = band left + knob width, the same rule the playlist groove
        // follows.
        const qreal x = band.left() + EqSlider.width();
        FillRounded(p, QRectF(x - 2, band.top() + 2, 4, band.height() - 4), 2,
                    hover ? pal.Accent : pal.Groove, QColor());
        p.setPen(pal.DisplayDim);
        p.drawText(QRect(qRound(x) - 16, band.bottom() + 3, 32, 12), Qt::AlignCenter,
                   FrequencyText(EqBandHz[i]));
    }

    // The on/off toggle: its hover look is also its "on" look.
    const QRect power = EqPower;
    FillRounded(p, power, 8, hover ? pal.Accent : pal.Display, hover ? pal.Accent : pal.DisplayBorder);
    DrawGlyph(p, TGlyph::Power, QRectF(power.left() + 2, power.top() + 1, 14, 14),
              hover ? pal.AccentText : pal.Glyph);
    QFont on(pal.FontFace);
    on.setPixelSize(8);
    on.setBold(true);
    p.setFont(on);
    p.setPen(hover ? pal.AccentText : pal.Glyph);
    // The "ON" label fills the toggle to the right of the power glyph.
    p.drawText(QRect(power.left() + 15, power.top(), 17, power.height()), Qt::AlignCenter,
               QStringLiteral("ON"));
    PaintFace(p, pal, EqClose, TGlyph::Close, hover);
    return img;
}

QString ListFonts(const TSkinPalette& pal) {
    // Colours are written as one number with red in the low byte, then green, then blue: pure red
    // gives 255 and pure blue gives 16711680.
    auto colour = [](const QColor& c) {
        return QString::number(c.red() | (c.green() << 8) | (c.blue() << 16));
    };
    struct Font {
        const char* Prefix;
        int Size;
        QColor Colour;
        const char* Style;
    };
    // Six font entries, three at size 8 and three at size 7; two of the size-7 colours are mixed
    // 30% toward their row background.
    const Font fonts[] = {{"TNR", 8, pal.ListText, ""},
                          {"TSL", 8, pal.SelectedText, "fsBold"},
                          {"TPL", 8, pal.PlayingText, "fsBold"},
                          {"DNR", 7, pal.ListDim, ""},
                          {"DSL", 7, Mix(pal.SelectedText, pal.Selected, 0.3), ""},
                          {"DPL", 7, Mix(pal.PlayingText, pal.Playing, 0.3), ""}};
    QString text = QStringLiteral("[list]\r\n");
    for (const Font& font : fonts) {
        // Each entry writes four keys (face, size, colour and style) under its prefix, and every
        // line ends in CRLF.
        text += QStringLiteral("%1FontN=%2\r\n%1FontS=%3\r\n%1FontC=%4\r\n%1FontF=%5\r\n")
                    .arg(QString::fromLatin1(font.Prefix), pal.FontFace)
                    .arg(font.Size)
                    .arg(colour(font.Colour), QString::fromLatin1(font.Style));
    }
    return text;
}

} // namespace

void PaintPlaylistWindow(const TSkinPalette& pal, int scale, TPaintedImages& out) {
    const QImage back = PaintPlaylist(pal, scale, false);
    out.Parts[spListBack] = back;
    out.Parts[spListOver] = PaintPlaylist(pal, scale, true);
    // The knob images are opaque, so their corners are filled with the body colour sampled just
    // inside the scroll bar, 40 px down and left of the groove.
    const QColor behindKnob = ArtPixel(back, PlaylistScrollBar.left() + 1, PlaylistScrollBar.top() + 40);
    out.Parts[spListSlider] = PaintKnob(scale, behindKnob, ListSlider, pal.Glyph, QColor());
    out.Parts[spListSliderDown] = PaintKnob(scale, behindKnob, ListSlider, pal.Accent, QColor());
    // The selected and playing row pills are 20 px wide images with both ends rounded.
    out.Parts[spSelectItem] = PaintRow(pal, scale, pal.Selected, 20, false);
    out.Parts[spPlayItem] = PaintRow(pal, scale, pal.Playing, 20, false);
    out.Parts[spItemImageNorm] = PaintMark(pal, scale, pal.ListBack, TGlyph::Note, pal.ListDim);
    out.Parts[spItemImageSelect] = PaintMark(pal, scale, pal.Selected, TGlyph::Note, pal.SelectedText);
    out.Parts[spItemImagePlay] = PaintMark(pal, scale, pal.Playing, TGlyph::Playing, pal.Accent);
    out.ListFonts = ListFonts(pal);
}

void PaintEqualizerWindow(const TSkinPalette& pal, int scale, TPaintedImages& out) {
    const QImage back = PaintEqualizer(pal, scale, false);
    out.Parts[spEqBack] = back;
    out.Parts[spEqOver] = PaintEqualizer(pal, scale, true);
    // The equaliser knob's backdrop is sampled the same way, inside band 0 and left of its groove.
    const QColor behindKnob = ArtPixel(back, EqBand(0).left() + 1, EqBand(0).top() + 20);
    out.Parts[spEqSlider] = PaintKnob(scale, behindKnob, EqSlider, pal.Display, pal.Accent);
    out.Parts[spEqSliderDown] = PaintKnob(scale, behindKnob, EqSlider, pal.Accent, pal.Accent.darker(130));

    // The hint is painted over transparency and then passed to FlattenOnKey with the palette's key
    // colour.
    QImage hint = NewArt(QSize(40, 22), QImage::Format_ARGB32_Premultiplied, scale);
    hint.fill(Qt::transparent);
    QPainter p(&hint);
    FillRounded(p, QRectF(0, 0, 40, 22), 6, pal.HintBack, pal.HintBorder);
    // The painter has to end before the image is handed on, because it still draws into that
    // image.
    p.end();
    out.Parts[spHintBack] = FlattenOnKey(hint, pal.Key);
}
