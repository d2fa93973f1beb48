/*
 * Rebuilds the player's main, playlist, equalizer and hint windows from a loaded skin with the
 * skin widgets, places and layout code, and returns a screenshot of each as the desktop would show
 * it. Each Grab function builds a window on its stack with child widgets, hands them the skin
 * pictures, sets a demo state such as slider positions, checked buttons and a hovered button,
 * shows the window, lets pending events run and grabs it. Key-coloured pixels, or for the hint the
 * pixels outside its mask, become fully transparent. Because the widgets are children of the stack
 * window, they are deleted with it when the function returns.
 */
#include "demo_windows.h"

#include "skin/control_place.h"
#include "skin/img_button.h"
#include "skin/img_form_resizer.h"
#include "skin/img_graphic_hint.h"
#include "skin/img_run_string.h"
#include "skin/img_track_bar.h"
#include "skin/list_painting.h"
#include "skin/skin_layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A window that paints one background image and is shaped by its corner colour when grabbed.
class TBackedWindow : public QWidget {
public:
    // Back is public so a grab can swap the picture later, as GrabMainWindow does for the mini
    // form, resizing the window by hand.
    explicit TBackedWindow(const QImage& back) : Back(back) { resize(LogicalSize(back)); }
    QImage Back;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, Back);
    }
};

// The window as the desktop shows it: key-coloured pixels let the desktop through.
QImage Shaped(QWidget& window) {
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The grab is at device pixels; resetting the ratio to 1 makes the loop below and the caller
    // treat the image in screen pixels.
    shot.setDevicePixelRatio(1); // composed by screen pixels
    const QRgb key = qRgb(255, 0, 255);
    // The alpha byte is forced to 0xFF before the comparison, so a magenta pixel matches whatever
    // alpha it came with, and it is replaced by 0, fully transparent.
    for (int y = 0; y < shot.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return shot;
}

void Hover(QWidget* widget) {
    // The event carries the local point (3, 3) with its window and global equivalents; it is
    // delivered straight to the widget and does not move the real pointer.
    QEnterEvent enter(QPointF(3, 3), widget->mapTo(widget->window(), QPointF(3, 3)),
                      widget->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(widget, &enter);
}

QRect Zoomed(const QRect& r, int zoom) {
    // Scales both corner and size: (10, 20, 30, 8) at zoom 2 becomes (20, 40, 60, 16).
    return QRect(r.topLeft() * zoom, r.size() * zoom);
}

QLabel* SkinLabel(QWidget* parent, const TSkinFont& spec, const QString& text, Qt::Alignment align,
                  int zoom) {
    auto* label = new QLabel(text, parent);
    label->setFont(MakeSkinFont(spec, zoom));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, SkinFontColor(spec));
    label->setPalette(pal);
    // Vertical centring is always added to the given horizontal alignment.
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// The list control's stand-in: rows painted by the shared list painting.
class TDemoList : public QWidget {
public:
    TDemoList(QWidget* parent, const TListLook& look) : QWidget(parent), Look(look) {}
    TListLook Look;
    QList<TListRowTexts> Rows;
    int Selected = -1;
    int Playing = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Look.ListColor);
        const int h = Look.RowHeight();
        // A row is drawn while its top is above the bottom edge, so a partly visible last row is
        // painted too: with 16-pixel rows and a height of 100, rows 0 to 6 are drawn. Selected or
        // Playing at -1 marks no row.
        for (int i = 0; i < Rows.size() && i * h < height(); ++i)
            DrawListItem(p, QRect(0, i * h, width(), h), i, Rows[i], i == Selected, i == Playing, width(),
                         Look);
    }
};

} // namespace

QImage GrabMainWindow(const TSkin& skin, bool mini, const TSkinScale& scale) {
    const auto picture = [&](TSkinPart part) { return SkinPicture(skin, part, scale); };
    const int z = scale.Zoom;
    // back is the body of the form being shot, while the window starts on the normal body because
    // places are first applied for the normal form.
    const QImage back = picture(mini ? spMiniBack : spMainBack);
    TBackedWindow window(picture(spMainBack));
    const TFrmMode mode = mini ? TFrmMode::fmMini : TFrmMode::fmNormal;

    QList<TImgButton*> buttons;
    // buttons[0] is the play button: it takes the pause strip below, so it shows the pause glyph,
    // and only buttons 1 to 9 get the body pictures.
    for (int i = 0; i < 10; ++i)
        buttons << new TImgButton(&window);
    auto* position = new TImgTrackBar(&window);
    auto* volume = new TImgTrackBar(&window);
    auto* bitRate = SkinLabel(&window, skin.Fonts.Bt, QStringLiteral("320 kbps"), Qt::AlignRight, z);
    auto* longTime =
        SkinLabel(&window, skin.Fonts.Mtm, QStringLiteral("[1:00:00/ 1:00:00]"), Qt::AlignLeft, z);
    auto* shortTime = SkinLabel(&window, skin.Fonts.Tm, QStringLiteral("[1:00:00]"), Qt::AlignRight, z);
    auto* title = new TImgRunString(&window);
    // controls[i] receives Places[i], so this order has to match the order of the place indices.
    QWidget* controls[SkinControlCount] = {
        buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5], buttons[6], buttons[7],
        buttons[8], buttons[9], position,   volume,     bitRate,    longTime,   shortTime,  title};
    // Places are always applied for the normal form first, as a skin load does.
    for (int i = 0; i < SkinControlCount; ++i)
        ApplyControlPlace(controls[i], skin.Header.Places[i], TFrmMode::fmNormal, z);
    for (int i = 1; i < 10; ++i) {
        buttons[i]->SetMain(picture(spMainBack));
        buttons[i]->SetOver(picture(spMainOver));
    }
    buttons[0]->SetExternalButton(picture(spPauseStrip));
    buttons[1]->UseAsCheckBox = true; // the playlist is shown
    buttons[1]->SetChecked(true);
    for (TImgTrackBar* bar : {position, volume}) {
        bar->SetMain(picture(spMainBack));
        bar->SetOver(picture(spMainOver));
        bar->SetSliderNR(picture(spSlider));
        bar->SetSliderDW(picture(spSliderDown));
        bar->SetBackProgress(true);
    }
    position->SetPosition(38);
    position->SetProgress(38);
    // The volume bar replaces the position knobs set in the loop with the smaller volume knobs.
    volume->SetSliderNR(picture(spVolumeSlider));
    volume->SetSliderDW(picture(spVolumeSliderDown));
    volume->SetProg2Pos(true);
    volume->SetPosition(72);
    title->setFont(MakeSkinFont(skin.Fonts.Rs, z));
    title->SetTextColor(SkinFontColor(skin.Fonts.Rs));

    // In the mini form the body is swapped and the window resized to it, then every place is
    // applied again for the mini mode.
    if (mini) {
        window.Back = back;
        window.resize(LogicalSize(back));
        for (int i = 0; i < SkinControlCount; ++i)
            ApplyControlPlace(controls[i], skin.Header.Places[i], mode, z);
    }
    // Set after the possible mini swap so the title draws over the body of the form actually
    // shown.
    title->SetMain(back);
    window.show();
    title->SetText(QStringLiteral("Nightwave Harbour — Lanterns Over The Quiet Water"));
    // Let it run in until the title starts near the left edge, as it would a moment after a track starts.
    for (int i = 0; i < title->width() - 8; ++i)
        title->Tick();
    // Only the normal form gets a hovered button; the mini form is shot with none.
    if (!mini)
        Hover(buttons[2]); // next button under the pointer
    // Runs pending events so the shown window and the hover state are settled before the grab.
    QApplication::processEvents();
    return Shaped(window);
}

QImage GrabPlaylist(const TSkin& skin, QSize size, const TSkinScale& scale) {
    using namespace SkinLayout;
    const int z = scale.Zoom;
    // As the playlist window does: composed at design size with every pixel the screen shows.
    const TSkinScale designScale{scale.ArtFactor(), 1};
    const QImage designBack = SkinPicture(skin, spListBack, designScale);
    // The design background is cut into pieces and recomposed to the requested window size; the
    // result then gets the device ratio so the window paints it at logical size.
    QImage composed = ComposeListBackground(CutListBackground(designBack), size.width(), size.height());
    composed.setDevicePixelRatio(scale.DeviceRatio);
    TBackedWindow window(composed);
    TPlaylistDesign design;
    design.Resizer = PlaylistResizer;
    design.List = PlaylistList;
    design.ScrollBar = PlaylistScrollBar;
    design.Search = PlaylistSearch;
    design.CloseButton = PlaylistClose;
    for (int i = 0; i < 6; ++i)
        design.Buttons[i] = PlaylistButton(i);
    design.ListButton = PlaylistListButton;

    // The buttons take their pictures from the uncomposed design background, where the design
    // places lie, not from the composed one.
    QImage back = designBack;
    back.setDevicePixelRatio(scale.DeviceRatio);
    QImage over = SkinPicture(skin, spListOver, designScale);
    over.setDevicePixelRatio(scale.DeviceRatio);
    const qreal f = scale.ArtFactor();
    // Colours are sampled 4 design pixels inside the list and search boxes, scaled by the art
    // factor: with a factor of 2 and a list at (10, 30), the pixel at (28, 68) is read;
    // multiplying a QPoint by a qreal rounds each coordinate.
    const QColor listColor = back.pixel((PlaylistList.topLeft() + QPoint(4, 4)) * f);
    const QColor searchColor = back.pixel((PlaylistSearch.topLeft() + QPoint(4, 4)) * f);

    // Buttons take their looks at the design place, then the layout moves them.
    QList<TImgButton*> buttons;
    const QRect designPlaces[8] = {design.Buttons[0], design.Buttons[1], design.Buttons[2],
                                   design.Buttons[3], design.Buttons[4], design.Buttons[5],
                                   PlaylistClose,     PlaylistListButton};
    for (const QRect& r : designPlaces) {
        auto* button = new TImgButton(&window);
        button->setGeometry(Zoomed(r, z));
        button->SetMain(back);
        button->SetOver(over);
        buttons << button;
    }
    buttons[3]->UseAsCheckBox = true; // repeat all on
    buttons[3]->SetChecked(true);

    auto* list = new TDemoList(&window, ListLookFromSkin(skin, listColor, scale));
    list->Look.AddNum = true;
    // Each row holds title, duration, format and bit rate; the sample rate is derived below, 48
    // for the 128 row and 44.1 for the rest.
    const char* const names[][4] = {
        {"Aurora Lines - Glass Meridian", "04:12 ", "FLAC", "1411"},
        {"Kestrel Valley - Northbound", "03:47 ", "MP3", "320"},
        {"Milo Serrat - Paper Satellites (Extended Night Version)", "07:58 ", "MP3", "256"},
        {"Ирина Вельт - Тёплый дождь", "03:05 ", "OGG", "192"},
        {"Nightwave Harbour - Lanterns Over The Quiet Water", "05:31 ", "FLAC", "1411"},
        {"The Low Tides - Copper Sun", "02:58 ", "MP3", "320"},
        {"Sona Reyes - Small Hours", "04:40 ", "M4A", "256"},
        {"Field Recordings - Rain On Tin Roof", "1:02:10", "WAV", "1411"},
        {"Orchard & Wire - Slow Machines", "03:33 ", "MP3", "128"},
        {"Pale Signal - Drift", "06:02 ", "OGG", "160"},
        {"Pale Signal - Undertow", "05:17 ", "OGG", "160"},
        {"Hollow Coast - Static Bloom", "04:01 ", "MP3", "320"},
        {"Hollow Coast - Evening Ferry", "03:50 ", "MP3", "320"},
        {"Tamsin Ode - Low Orbit", "04:22 ", "FLAC", "1411"},
        {"Tamsin Ode - Vespers", "05:09 ", "FLAC", "1411"},
        {"Grey Harbour - Coda", "02:11 ", "MP3", "192"},
        {"Grey Harbour - Outro", "01:48 ", "MP3", "192"},
    };
    for (const auto& n : names)
        list->Rows << TListRowTexts{QString::fromUtf8(n[0]), QString::fromLatin1(n[1]),
                                    QString::fromLatin1(n[2]), QString::fromLatin1(n[3]),
                                    QLatin1String(n[3]) == QLatin1String("128") ? QStringLiteral("48")
                                                                                : QStringLiteral("44.1")};
    // Row 2 is drawn selected and row 4 as playing.
    list->Selected = 2;
    list->Playing = 4;

    auto* scroll = new TImgTrackBar(&window);
    scroll->SetOrientation(trVertical);
    scroll->SetSliderNR(SkinPicture(skin, spListSlider, scale));
    scroll->SetSliderDW(SkinPicture(skin, spListSliderDown, scale));
    auto* search = new QLineEdit(&window);
    search->setPlaceholderText(QStringLiteral("Поиск"));
    search->setFrame(false);
    QPalette sp = search->palette();
    sp.setColor(QPalette::Base, searchColor);
    sp.setColor(QPalette::Text, SkinFontColor(skin.Fonts.TNR));
    sp.setColor(QPalette::PlaceholderText, SkinFontColor(skin.Fonts.DNR));
    search->setPalette(sp);
    search->setFont(MakeSkinFont(skin.Fonts.TNR, z));
    // Leaves a 6-pixel left text margin inside the frameless field.
    search->setTextMargins(6, 0, 0, 0);
    auto* resizer = new TimgFormResizer(&window);

    // Every geometry below comes from the playlist layout computed for the requested size, in
    // design pixels, then scaled by the zoom.
    const TPlaylistLayout layout = ComputePlaylistLayout(design, size);
    resizer->setGeometry(Zoomed(layout.Resizer, z));
    list->setGeometry(Zoomed(layout.List, z));
    scroll->setGeometry(Zoomed(layout.ScrollBar, z));
    // The scroll bar takes the composed window background, since its place comes from the layout
    // at this size rather than from the design.
    scroll->SetMain(window.Back);
    // The search field is inset 2 design pixels on every side of its layout box.
    search->setGeometry(Zoomed(layout.Search.adjusted(2, 2, -2, -2), z));
    buttons[6]->setGeometry(Zoomed(layout.CloseButton, z));
    for (int i = 0; i < 6; ++i)
        buttons[i]->setGeometry(Zoomed(layout.Buttons[i], z));
    buttons[7]->setGeometry(Zoomed(layout.ListButton, z));
    // The list height is scaled by the zoom before it goes to MaxScroll together with the row
    // height of the look built for this scale.
    scroll->SetMax(MaxScroll(list->Rows.size(), layout.List.height() * z, list->Look.RowHeight()));
    scroll->SetPosition(0);
    window.show();
    Hover(buttons[0]);
    QApplication::processEvents();
    return Shaped(window);
}

QImage GrabEqualizer(const TSkin& skin, const TSkinScale& scale) {
    using namespace SkinLayout;
    const auto picture = [&](TSkinPart part) { return SkinPicture(skin, part, scale); };
    const int z = scale.Zoom;
    TBackedWindow window(picture(spEqBack));
    // Demo positions out of a maximum of 30, one per band.
    const int positions[EqBandCount] = {9, 7, 10, 14, 16, 17, 15, 12, 10, 8};
    for (int i = 0; i < EqBandCount; ++i) {
        auto* bar = new TImgTrackBar(&window);
        bar->setGeometry(Zoomed(EqBand(i), z));
        bar->SetOrientation(trVertical);
        bar->SetMax(30);
        bar->SetProg2Pos(true);
        bar->SetBackProgress(true);
        bar->SetMain(picture(spEqBack));
        bar->SetOver(picture(spEqOver));
        bar->SetSliderNR(picture(spEqSlider));
        bar->SetSliderDW(picture(spEqSliderDown));
        bar->SetPosition(positions[i]);
    }
    // Both buttons take the same body and hover pictures; only the power button is set checked.
    for (const QRect& r : {EqClose, EqPower}) {
        auto* button = new TImgButton(&window);
        button->setGeometry(Zoomed(r, z));
        button->SetMain(picture(spEqBack));
        button->SetOver(picture(spEqOver));
        if (r == EqPower) {
            button->UseAsCheckBox = true; // the equalizer is on
            button->SetChecked(true);
        }
    }
    window.show();
    QApplication::processEvents();
    return Shaped(window);
}

QImage GrabHint(const TSkin& skin, const QString& text, const TSkinScale& scale) {
    TImgGraphicHintWindow hint;
    // The background is requested with the second scale field at 1 rather than the caller's zoom,
    // and the hint font below is made without a zoom argument.
    hint.SetBackground(SkinPicture(skin, spHintBack, TSkinScale{scale.DeviceRatio, 1}));
    hint.SetHintFont(MakeSkinFont(skin.Fonts.Hnt), SkinFontColor(skin.Fonts.Hnt));
    // Activating the hint at (20, 20) shows and shapes it, so it has a mask by the time it is
    // grabbed.
    hint.ActivateHint(text, QPoint(20, 20));
    QApplication::processEvents();
    QImage shot = hint.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The ratio is read before being reset, because the mask is in logical pixels while the loop
    // walks device pixels: at ratio 2, pixel (41, 9) is tested at (20, 4).
    const qreal ratio = shot.devicePixelRatio();
    shot.setDevicePixelRatio(1);
    const QRegion shape = hint.mask();
    // Pixels whose logical point lies outside the mask are set to 0, fully transparent.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!shape.contains(QPoint(int(x / ratio), int(y / ratio))))
                shot.setPixel(x, y, 0);
    return shot;
}
