/*
 * A slider drawn from skin pictures. Each setter stores a value in FState and asks for a repaint.
 * Render builds each frame from three layers: the window image cut at the bar's place, the hover
 * image cut to the fill length given by TrackShownFillLength, and the slider picture for the
 * current look. Press, move and release turn the pointer into a Position through TrackValueAt
 * before emitting their signals. FDown marks a held button: moves then drag the value, and leaving
 * the bar keeps the pressed look.
 */
#include "skin/img_track_bar.h"

#include "skin/skin_scale.h"

#include <QMouseEvent>
#include <QPainter>

TImgTrackBar::TImgTrackBar(QWidget* parent) : QWidget(parent) {
    resize(60, 15);
    setMouseTracking(true);
}

void TImgTrackBar::SetOrientation(TImgTrackBarOrientation orientation) {
    FState.Orientation = orientation;
    update();
}

void TImgTrackBar::SetPosition(int position) {
    if (FState.Position != position) {
        FState.Position = position;
        update();
    }
}

void TImgTrackBar::SetMax(int max) {
    FState.Max = max;
    update();
}

void TImgTrackBar::SetMin(int min) {
    FState.Min = min;
}

void TImgTrackBar::SetProgress(int progress) {
    if (FState.Progress != progress) {
        FState.Progress = progress;
        update();
    }
}

void TImgTrackBar::SetMaxProg(int maxProg) {
    FState.MaxProg = maxProg;
    update();
}

void TImgTrackBar::SetMinProg(int minProg) {
    FState.MinProg = minProg;
}

void TImgTrackBar::SetProg2Pos(bool on) {
    FState.Prog2Pos = on;
    update();
}

void TImgTrackBar::SetBackProgress(bool on) {
    FState.BackProgress = on;
    update();
}

// The window images are kept whole: the bar cuts its place out when it paints, so a bar that the
// window moves (the playlist's scroll bar) always shows what lies under it.
void TImgTrackBar::SetMain(const QImage& window) {
    FMain = window;
    update();
}

void TImgTrackBar::SetOver(const QImage& window) {
    FOver = window;
    update();
}

void TImgTrackBar::SetSliderNR(const QImage& image) {
    // Only the normal picture sets the drawn slider size, and only when ManualSliderSize is off
    // and the image is not null. The pressed and hover pictures are then scaled into that same
    // size in Render.
    FSliderNR = image;
    if (!ManualSliderSize && !image.isNull())
        FSliderSize = LogicalSize(image);
    update();
}

void TImgTrackBar::SetSliderDW(const QImage& image) {
    FSliderDW = image;
    update();
}

void TImgTrackBar::SetSliderMV(const QImage& image) {
    FSliderMV = image;
    update();
}

void TImgTrackBar::SetSliderSize(QSize size) {
    FSliderSize = size;
    update();
}

// A missing pressed or hover picture falls back to the normal one, so a skin may supply only the
// normal slider.
const QImage& TImgTrackBar::SliderImage() const {
    if (FSliderState == ssPressed && !FSliderDW.isNull())
        return FSliderDW;
    if (FSliderState == ssHover && !FSliderMV.isNull())
        return FSliderMV;
    return FSliderNR;
}

void TImgTrackBar::SetSliderState(TSliderState state) {
    // Repaints only on a real change, so the many hover moves over the bar do not repaint it each
    // time.
    if (FSliderState != state) {
        FSliderState = state;
        update();
    }
}

QImage TImgTrackBar::Render() const {
    // As many pixels as the screen shows: the pictures carry that ratio, the bar paints in logical
    // coordinates.
    const qreal ratio = FMain.isNull() ? devicePixelRatioF() : FMain.devicePixelRatio();
    // The work image has physical pixels: a 60 × 15 bar at ratio 2 gets 120 × 30 pixels, while the
    // painter still draws in 60 × 15 logical units.
    QImage work(size() * ratio, QImage::Format_RGB32);
    work.setDevicePixelRatio(ratio);
    // The palette colour is what shows when no window image has been set.
    work.fill(palette().window().color());
    QPainter p(&work);
    // geometry() is the bar's rectangle in its parent, which is where its piece of the window
    // image lies.
    const QRect place = geometry();
    if (!FMain.isNull())
        p.drawImage(QPoint(0, 0), CutLogical(FMain, place));
    if (!FOver.isNull()) {
        const int length = TrackShownFillLength(FState, size());
        if (length > 0) {
            // A horizontal fill grows from the left edge. A vertical fill grows from the bottom:
            // with height 100 and length 30 it is drawn at y = 70 from the bottom 30 rows of the
            // bar's place.
            if (FState.Orientation == trHorizontal)
                p.drawImage(QPoint(0, 0),
                            CutLogical(FOver, QRect(place.left(), place.top(), length, place.height())));
            else
                p.drawImage(QPoint(0, height() - length),
                            CutLogical(FOver, QRect(place.left(), place.bottom() + 1 - length, place.width(),
                                                    length)));
        }
    }
    const QImage& slider = SliderImage();
    if (!slider.isNull())
        p.drawImage(QRect(SliderPos(), FSliderSize), slider);
    return work;
}

void TImgTrackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

void TImgTrackBar::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The pressed look and FDown are set before the value, so the repaint from SetPosition already
    // shows the pressed slider.
    SetSliderState(ssPressed);
    FDown = true;
    SetPosition(TrackValueAt(FState, size(), pos));
    emit mousePressed(event->button(), pos);
}

void TImgTrackBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // While the button is held, every move drags the value. Without it, a move only gives the
    // hover look.
    if (FDown) {
        SetSliderState(ssPressed);
        SetPosition(TrackValueAt(FState, size(), pos));
    } else {
        SetSliderState(ssHover);
    }
    emit mouseMoved(pos);
}

void TImgTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    SetSliderState(ssNormal);
    FDown = false;
    // The release point sets the value once more, so the final Position is the one under the
    // pointer at release.
    SetPosition(TrackValueAt(FState, size(), pos));
    emit mouseReleased(event->button(), pos);
}

void TImgTrackBar::leaveEvent(QEvent*) {
    // During a press the pressed look stays when the pointer leaves, since the drag goes on
    // outside the bar.
    if (!FDown)
        SetSliderState(ssNormal);
}
