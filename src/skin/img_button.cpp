#include "skin/img_button.h"

#include "skin/skin_scale.h"

#include <QMouseEvent>
#include <QPainter>

TImgButton::TImgButton(QWidget* parent) : QWidget(parent) {
    resize(60, 45);
    setMouseTracking(true);
}

QImage TImgButton::Cut(const QImage& window) const {
    if (window.isNull())
        return {};
    return CutLogical(window, geometry());
}

void TImgButton::SetMain(const QImage& image) {
    FNormalLook = Cut(image);
    update();
}

void TImgButton::SetOver(const QImage& image) {
    FHoverLook = Cut(image);
    update();
}

void TImgButton::SetSelected(const QImage& image) {
    FPressedLook = Cut(image);
    update();
}

void TImgButton::SetExternalButton(const QImage& strip) {
    const int w = width();
    const int h = height();
    const int stripWidth = LogicalSize(strip).width();
    FNormalLook = CutLogical(strip, QRect(0, 0, w, h));
    FHoverLook = stripWidth >= 2 * w ? CutLogical(strip, QRect(w, 0, w, h)) : QImage();
    FPressedLook = stripWidth >= 3 * w ? CutLogical(strip, QRect(2 * w, 0, w, h)) : QImage();
    Show(CheckedBox() ? lkPressed : lkNormal);
    // New frames under an unchanged look (play turning into pause) need their own repaint.
    update();
}

void TImgButton::SetChecked(bool checked) {
    FChecked = checked;
    Show(CheckedBox() ? lkPressed : lkNormal);
    update();
}

QImage TImgButton::ShownImage() const {
    switch (FShown) {
    case lkHover:
        return FHoverLook.isNull() ? FNormalLook : FHoverLook;
    case lkPressed:
        if (!FPressedLook.isNull())
            return FPressedLook;
        // Without a pressed look a check box shows its hover look when checked.
        return UseAsCheckBox && !FHoverLook.isNull() ? FHoverLook : FNormalLook;
    case lkNormal:
        break;
    }
    return FNormalLook;
}

void TImgButton::Show(TLook look) {
    if (FShown != look) {
        FShown = look;
        update();
    }
}

void TImgButton::paintEvent(QPaintEvent*) {
    const QImage image = ShownImage();
    if (image.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void TImgButton::PointerMoved() {
    FLeft = false;
    if (FHeld || FHoverLook.isNull())
        return;
    Show(CheckedBox() ? lkPressed : lkHover);
}

void TImgButton::PointerLeft() {
    FLeft = true;
    Show(CheckedBox() ? lkPressed : lkNormal);
}

void TImgButton::Press(Qt::MouseButton button, const QPoint& pos) {
    Show(FLeft || UseAsCheckBox ? lkNormal : lkPressed);
    FHeld = true;
    emit pressed(button, pos);
}

void TImgButton::Release(Qt::MouseButton button, const QPoint& pos) {
    emit released(button, pos);
    // The state changes only now, so click and release handlers see the state before the press.
    FChecked = !FChecked;
    Show(rect().contains(pos) && !FHoverLook.isNull() ? lkHover : lkNormal);
    FHeld = false;
    if (CheckedBox())
        Show(lkPressed);
}

void TImgButton::Click(bool fake) {
    if (!fake)
        emit clicked();
    // The played move puts the pointer on the button; where it really is not (a key, the tray, a
    // companion window's close box), the button must not stay lit with its hover look afterwards.
    const bool pointerAway = FLeft;
    const QPoint centre = rect().center();
    Press(Qt::LeftButton, centre);
    PointerMoved();
    Release(Qt::LeftButton, centre);
    if (pointerAway)
        PointerLeft();
}

void TImgButton::mousePressEvent(QMouseEvent* event) {
    Press(event->button(), event->position().toPoint());
}

void TImgButton::mouseMoveEvent(QMouseEvent*) {
    PointerMoved();
}

void TImgButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The click comes before the release handlers, as a button's click always has.
    if (event->button() == Qt::LeftButton && rect().contains(pos))
        emit clicked();
    Release(event->button(), pos);
}

void TImgButton::enterEvent(QEnterEvent*) {
    PointerMoved();
}

void TImgButton::leaveEvent(QEvent*) {
    PointerLeft();
}
