/*
 * Paints every main-window picture for one palette at one scale and records the main form's font
 * text and control places in a TPaintedImages. PaintMainWindow paints the resting body first and
 * passes it on, because the knobs and the play/pause strips are cut from or sampled out of that
 * body so their square edges match what lies behind them. The hover body is the same drawing with
 * hover colours, so the two pictures line up pixel for pixel. Places come from the MainLayout
 * rectangles: each control gets its normal rectangle and a mini rectangle, with (-1, -1, -1, -1)
 * and a false flag where the mini form hides it.
 */
#include "main_layout.h"
#include "skin_art.h"

#include <QPainter>

using namespace MainLayout;

namespace {

// The groove of a horizontal bar: the row the knob's centre runs along (knob top = size / 2).
QRectF GrooveOf(const QRect& bar) {
    // SliderSize / 2 is integer division and SliderSize / 2.0 is not, so an odd size gives a
    // half-pixel centre: for a size of 11 and a bar top of 40, the centre is 40 + 5 + 5.5 = 50.5,
    // and the 4-pixel groove spans 48.5 to 52.5.
    const qreal centre = bar.top() + SliderSize / 2 + SliderSize / 2.0;
    // For a 100-wide bar at left 10 with a size of 12, the groove starts at x 10 + 1 + 6 - 2 = 15
    // and is 100 - 12 + 2 = 90 wide.
    return QRectF(bar.left() + 1 + SliderSize / 2.0 - 2, centre - 2, bar.width() - SliderSize + 2, 4);
}

// Only a hovered face gets the pill, inset one pixel with radius 5. The glyph box is inset 3
// pixels sideways and 2 vertically in both states, so the glyph does not move between the resting
// and the hover picture.
void PaintButtonFace(QPainter& p, const TSkinPalette& pal, const QRect& r, TGlyph glyph, bool hover) {
    if (hover)
        FillRounded(p, QRectF(r).adjusted(1, 1, -1, -1), 5, pal.HoverPill, QColor());
    DrawGlyph(p, glyph, QRectF(r).adjusted(3, 2, -3, -2), hover ? pal.GlyphHover : pal.Glyph);
}

// The dot and the name sit at fixed design coordinates near the top-left corner. The render hints
// and pen set here stay on the painter, so everything PaintNormal draws after this call is
// anti-aliased.
void PaintWordmark(QPainter& p, const TSkinPalette& pal) {
    QFont f(pal.FontFace);
    f.setPixelSize(10);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    p.setFont(f);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setBrush(pal.Accent);
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawEllipse(QPointF(18.5, 14.5), 3.5, 3.5);
    p.setPen(pal.DisplayDim);
    p.drawText(QRect(27, 6, 150, 17), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VORNEL"));
}

QImage PaintNormal(const TSkinPalette& pal, int scale, bool hover) {
    // The body is painted and flattened onto the key colour before anything else, so the display,
    // grooves and glyphs are drawn over opaque pixels and keep their soft edges.
    QImage img = PaintBody(pal, Normal, 11, scale);
    QPainter p(&img);
    PaintWordmark(p, pal);
    FillRounded(p, Display, 7, pal.Display, pal.DisplayBorder);
    // A thin separator keeps the title apart from the time and bit rate.
    p.setPen(QPen(Mix(pal.Display, pal.DisplayBorder, 0.6), 1));
    // A horizontal line at design row 49, inset 8 pixels from each side of the display.
    p.drawLine(Display.left() + 8, 49, Display.right() - 8, 49);

    // The hover picture draws both grooves in the accent colour instead of the groove colour.
    for (const QRect& bar : {Position, Volume}) {
        const QRectF groove = GrooveOf(bar);
        FillRounded(p, groove, 2, hover ? pal.Accent : pal.Groove, QColor());
    }
    DrawGlyph(p, TGlyph::Speaker, SpeakerIcon, pal.Glyph);

    struct Face {
        QRect Rect;
        TGlyph Glyph;
    };
    // Play has no face here: its look comes from the separate play and pause strips.
    const Face faces[] = {{Prev, TGlyph::Prev},
                          {Stop, TGlyph::Stop},
                          {Next, TGlyph::Next},
                          {Repeat, TGlyph::RepeatOne},
                          {PlaylistBtn, TGlyph::Playlist},
                          {EqBtn, TGlyph::Equalizer},
                          {OnTop, TGlyph::OnTop},
                          {PinBtn, TGlyph::Pin},
                          {CloseBtn, TGlyph::Close}};
    for (const Face& face : faces)
        PaintButtonFace(p, pal, face.Rect, face.Glyph, hover);
    return img;
}

// The mini body has no hover picture and no glyphs, only its display and a vertical separator 3
// pixels left of the mini time, inset 5 pixels from the display's top and bottom.
QImage PaintMini(const TSkinPalette& pal, int scale) {
    QImage img = PaintBody(pal, Mini, 9, scale);
    QPainter p(&img);
    FillRounded(p, MiniDisplay, 6, pal.Display, pal.DisplayBorder);
    p.setPen(QPen(Mix(pal.Display, pal.DisplayBorder, 0.6), 1));
    p.drawLine(MiniTime.left() - 3, MiniDisplay.top() + 5, MiniTime.left() - 3, MiniDisplay.bottom() - 5);
    return img;
}

// Three frames side by side (normal, hover, pressed) over the window's own background.
QImage PaintPlayStrip(const TSkinPalette& pal, const QImage& back, TGlyph glyph) {
    const int w = Play.width();
    const int h = Play.height();
    const qreal scale = back.devicePixelRatio();
    // The strip takes the body's device pixel ratio, rounded, so it matches the body at the same
    // scale.
    QImage strip = NewArt(QSize(w * 3, h), QImage::Format_RGB32, qRound(scale));
    QPainter p(&strip);
    for (int frame = 0; frame < 3; ++frame) {
        // The target is in design coordinates but the source rectangle is in the body's device
        // pixels, hence the scaling: at scale 2 a Play rectangle at (100, 60) is read from (200,
        // 120).
        p.drawImage(QRectF(frame * w, 0, w, h), back,
                    QRectF(QRectF(Play).topLeft() * scale, QSizeF(w, h) * scale));
        const QColor fill = frame == 0   ? pal.Accent
                            : frame == 1 ? pal.Accent.lighter(115)
                                         : pal.Accent.darker(120);
        // A 24-pixel disc centred across the frame and touching its top: for a 30-wide frame,
        // frame 1's disc starts at x 30 + 3 = 33.
        const QRectF disc(frame * w + (w - 24) / 2.0, 0, 24, 24);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        // The Play glyph alone is nudged 0.6 design pixels to the right inside its disc.
        DrawGlyph(p, glyph, disc.adjusted(5, 5, -5, -5).translated(glyph == TGlyph::Play ? 0.6 : 0, 0),
                  pal.AccentText);
    }
    return strip;
}

// A knob over the body colour behind the bar, so its square corners disappear into the window.
QImage PaintKnob(const TSkinPalette& pal, const QImage& back, const QRect& bar, bool pressed, bool small) {
    QImage knob =
        NewArt(QSize(SliderSize, SliderSize), QImage::Format_RGB32, qRound(back.devicePixelRatio()));
    // The fill colour is sampled at design point (bar.left() + 1, bar.top() + SliderSize / 2) of
    // the body; ArtPixel scales that point to the body's device pixels.
    knob.fill(ArtPixel(back, bar.left() + 1, bar.top() + SliderSize / 2));
    QPainter p(&knob);
    p.setRenderHint(QPainter::Antialiasing);
    // The small knob is inset one pixel instead of half a pixel, so its circle is one pixel
    // narrower; the further 0.5 adjustment keeps the 1.2-pixel outline inside the image.
    const qreal inset = small ? 1.0 : 0.5;
    p.setPen(QPen(pressed ? pal.Accent.darker(130) : pal.Accent, 1.2));
    p.setBrush(pressed ? pal.Accent : pal.Display);
    p.drawEllipse(
        QRectF(inset, inset, SliderSize - 2 * inset, SliderSize - 2 * inset).adjusted(0.5, 0.5, -0.5, -0.5));
    return knob;
}

// Sets only the normal-form fields; the mini fields keep whatever a default TControlPlace holds
// until PlaceMini fills them.
TControlPlace Place(const QRect& r, bool visible = true) {
    TControlPlace place;
    place.NormVisible = visible;
    place.NormLeft = r.left();
    place.NormTop = r.top();
    place.NormWidth = r.width();
    place.NormHeight = r.height();
    return place;
}

TControlPlace PlaceMini(TControlPlace place, const QRect& mini, bool visible) {
    place.MiniVisible = visible;
    place.MiniLeft = mini.left();
    place.MiniTop = mini.top();
    place.MiniWidth = mini.width();
    place.MiniHeight = mini.height();
    return place;
}

QString MainFonts(const TSkinPalette& pal) {
    auto colour = [](const QColor& c) {
        // Packs the colour with red in the low byte and blue in the high byte: the default
        // DisplayText 0x1D2635 gives 29 + 38 × 256 + 53 × 65536 = 3483165.
        return QString::number(c.red() | (c.green() << 8) | (c.blue() << 16));
    };
    // Lines end in CR LF. Each prefix below adds four keys holding the font face, size, packed
    // colour and style; an empty style leaves its key empty.
    QString text = QStringLiteral("[main]\r\n");
    struct Font {
        const char* Prefix;
        int Size;
        QColor Colour;
        const char* Style;
    };
    const Font fonts[] = {{"Tm", 8, pal.DisplayText, "fsBold"},
                          {"Bt", 8, pal.DisplayDim, ""},
                          {"Mtm", 8, pal.DisplayText, "fsBold"},
                          {"Rs", 9, pal.DisplayText, ""},
                          {"Hnt", 8, pal.HintText, ""}};
    for (const Font& f : fonts) {
        const QString prefix = QString::fromLatin1(f.Prefix);
        // The first arg fills %1 and %2 at once and each later call fills the lowest marker left,
        // so "Tm" yields TmFontN, TmFontS, TmFontC and TmFontF.
        text += QStringLiteral("%1FontN=%2\r\n%1FontS=%3\r\n%1FontC=%4\r\n%1FontF=%5\r\n")
                    .arg(prefix, pal.FontFace)
                    .arg(f.Size)
                    .arg(colour(f.Colour), QString::fromLatin1(f.Style));
    }
    return text;
}

} // namespace

void PaintMainWindow(const TSkinPalette& pal, int scale, TPaintedImages& out) {
    // Kept in a local because the four knobs and both strips below take their backgrounds from it.
    const QImage back = PaintNormal(pal, scale, false);
    out.Parts[spMainBack] = back;
    out.Parts[spMainOver] = PaintNormal(pal, scale, true);
    out.Parts[spMiniBack] = PaintMini(pal, scale);
    out.Parts[spSlider] = PaintKnob(pal, back, Position, false, false);
    out.Parts[spSliderDown] = PaintKnob(pal, back, Position, true, false);
    out.Parts[spVolumeSlider] = PaintKnob(pal, back, Volume, false, true);
    out.Parts[spVolumeSliderDown] = PaintKnob(pal, back, Volume, true, true);
    out.Parts[spPauseStrip] = PaintPlayStrip(pal, back, TGlyph::Pause);
    out.Parts[spPlayStrip] = PaintPlayStrip(pal, back, TGlyph::Play);
    out.MainFonts = MainFonts(pal);

    auto& places = out.Header.Places;
    // Passed as the mini rectangle of every control the mini form does not show.
    const QRect hidden(-1, -1, -1, -1);
    places[scImgButton1] = PlaceMini(Place(Play), hidden, false);
    places[scImgButton2] = PlaceMini(Place(PlaylistBtn), hidden, false);
    places[scImgButton3] = PlaceMini(Place(Next), hidden, false);
    places[scImgButton4] = PlaceMini(Place(Prev), hidden, false);
    places[scImgButton5] = PlaceMini(Place(Repeat), hidden, false);
    places[scImgButton6] = PlaceMini(Place(CloseBtn), hidden, false);
    places[scImgButton7] = PlaceMini(Place(OnTop), hidden, false);
    places[scImgButton8] = PlaceMini(Place(EqBtn), hidden, false);
    places[scImgButton9] = PlaceMini(Place(PinBtn), hidden, false);
    places[scImgButton10] = PlaceMini(Place(Stop), hidden, false);
    places[scImgTrackBar1] = PlaceMini(Place(Position), hidden, false);
    places[scImgTrackBar2] = PlaceMini(Place(Volume), hidden, false);
    places[scLabel5] = PlaceMini(Place(BitRate), hidden, false);
    // The long time is hidden in the mini form, but its mini left still marks where the pointer
    // brings the normal form back: over the time, not over the title.
    places[scLabel3] = PlaceMini(Place(LongTime), QRect(MiniTime.left(), -1, -1, -1), false);
    // The short time is the reverse of the others: hidden in the normal form and shown at MiniTime
    // in the mini form.
    places[scLabel1] = PlaceMini(Place(ShortTime, false), MiniTime, true);
    // The title is the one control shown in both forms.
    places[scImgRunString1] = PlaceMini(Place(Title), MiniTitle, true);
}
