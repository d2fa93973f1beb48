/*
 * A corner grip that resizes its top-level window by dragging. A left press records the window's
 * frame and the global cursor and shows a rubber-band outline there; each move passes the cursor's
 * change since the previous event through ResizeFrame and moves the outline; the left release
 * hides the outline, gives the window the frame and emits OnResizeEnd. The window itself changes
 * size only on release.
 */
#include "skin/img_form_resizer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>

// Each axis is judged alone: with a minimum of 150, a 160-wide frame moved by -15 would be 145, so
// its width stays 160 while its height may still follow. The minimum itself is refused, as the
// test is strict.
QRect ResizeFrame(const QRect& frame, QPoint delta, QSize minimum, QSize screen) {
    QRect r = frame;
    const int width = frame.width() + delta.x();
    if (width > minimum.width() && frame.left() + width <= screen.width())
        r.setWidth(width);
    const int height = frame.height() + delta.y();
    if (height > minimum.height() && frame.top() + height <= screen.height())
        r.setHeight(height);
    return r;
}

TimgFormResizer::TimgFormResizer(QWidget* parent) : QWidget(parent) {
    resize(30, 30);
    setCursor(Qt::SizeFDiagCursor);
}

TimgFormResizer::~TimgFormResizer() {
    delete FOutline;
}

QSize TimgFormResizer::ScreenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    return QSize(g.right() + 1, g.bottom() + 1);
}

void TimgFormResizer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    QWidget* form = window();
    FResizing = true;
    FFrame = form->geometry();
    // Kept per move, so each move's delta is the change since the previous event, not since the
    // press.
    FLastCursor = event->globalPosition().toPoint();
    // An outline window stands in for the inverted frame drawn on the screen.
    if (!FOutline)
        FOutline = new QRubberBand(QRubberBand::Rectangle);
    FOutline->setGeometry(FFrame);
    FOutline->show();
}

void TimgFormResizer::mouseMoveEvent(QMouseEvent* event) {
    if (!FResizing)
        return;
    const QPoint cursor = event->globalPosition().toPoint();
    FFrame = ResizeFrame(FFrame, cursor - FLastCursor, QSize(MinWidth, MinHeight), ScreenSize());
    FLastCursor = cursor;
    if (FOutline)
        FOutline->setGeometry(FFrame);
}

void TimgFormResizer::mouseReleaseEvent(QMouseEvent* event) {
    if (!FResizing || event->button() != Qt::LeftButton)
        return;
    FResizing = false;
    if (FOutline)
        FOutline->hide();
    window()->setGeometry(FFrame);
    emit OnResizeEnd();
}
