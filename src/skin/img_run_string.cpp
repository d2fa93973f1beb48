#include "skin/img_run_string.h"

#include <QMouseEvent>
#include <QPainter>

TImgRunString::TImgRunString(QWidget* parent) : QWidget(parent) {
    resize(300, 10);
    FTimer.setInterval(30);
    connect(&FTimer, &QTimer::timeout, this, &TImgRunString::Tick);
    FResume.setSingleShot(true);
    FResume.setInterval(500);
    connect(&FResume, &QTimer::timeout, this, [this] {
        if (FRun)
            FTimer.start();
    });
    FLabelPos = QPoint(width(), -1);
}

QSize TImgRunString::TextSize() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(FText), metrics.height());
}

void TImgRunString::MoveLabel(QPoint pos) {
    if (FLabelPos != pos) {
        FLabelPos = pos;
        update();
    }
}

void TImgRunString::SetText(const QString& text) {
    if (text == FText)
        return;
    FText = text;
    FLabelPos = QPoint(width(), -1);
    update();
}

void TImgRunString::SetMain(const QImage& window) {
    FBackground = window.isNull() ? QImage() : window.copy(geometry());
    update();
}

void TImgRunString::SetTextColor(const QColor& colour) {
    FTextColor = colour;
    update();
}

void TImgRunString::SetInterval(int ms) {
    FTimer.setInterval(qMax(1, ms));
}

void TImgRunString::SetRun(bool run) {
    FRun = run;
    if (run && !FDragging)
        FTimer.start();
    else
        FTimer.stop();
}

void TImgRunString::Tick() {
    const int textWidth = TextSize().width();
    if (textWidth < width() - 5) {
        MoveLabel(QPoint(5, 0));
        return;
    }
    int x = FLabelPos.x() - Step;
    if (x < -textWidth)
        x = width();
    MoveLabel(QPoint(x, -1));
}

void TImgRunString::_Update() {
    const int textHeight = QFontMetrics(font()).height();
    if (height() < textHeight)
        resize(width(), textHeight); // resizeEvent comes back here once, with the height now enough
    FLabelPos = QPoint(width(), -1);
    update();
}

void TImgRunString::resizeEvent(QResizeEvent*) {
    _Update();
}

void TImgRunString::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        _Update();
    QWidget::changeEvent(event);
}

void TImgRunString::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!FBackground.isNull())
        p.drawImage(0, 0, FBackground);
    else
        p.fillRect(rect(), palette().window());
    p.setFont(font());
    p.setPen(FTextColor);
    const QFontMetrics metrics(font());
    p.drawText(FLabelPos + QPoint(0, metrics.ascent()), FText);
}

void TImgRunString::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    FDown = true;
    const QRect label(FLabelPos, TextSize());
    if (MoveByMouse && event->button() == Qt::LeftButton && label.contains(pos)) {
        FDragging = true;
        FResume.stop();
        FTimer.stop();
        FPressX = pos.x();
        return;
    }
    emit mousePressed(event->button(), pos);
    event->ignore(); // the window under the title may drag itself by this press
}

void TImgRunString::mouseMoveEvent(QMouseEvent* event) {
    if (!FDragging) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    MoveLabel(QPoint(qMin(width(), FLabelPos.x() + x - FPressX), FLabelPos.y()));
    FPressX = x;
}

void TImgRunString::mouseReleaseEvent(QMouseEvent* event) {
    FDown = false;
    if (FDragging) {
        FDragging = false;
        if (FRun)
            FResume.start();
        return;
    }
    emit mouseReleased(event->button(), event->position().toPoint());
    event->ignore();
}
