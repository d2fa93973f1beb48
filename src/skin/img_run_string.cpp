#include "skin/img_run_string.h"

#include "skin/skin_scale.h"

#include <QMouseEvent>
#include <QPainter>

TImgRunString::TImgRunString(QWidget* parent) : QWidget(parent) {
    resize(300, 10);
    FTimer.setInterval(30);
    connect(&FTimer, &QTimer::timeout, this, &TImgRunString::Tick);
    FResume.setSingleShot(true);
    FResume.setInterval(500);
    connect(&FResume, &QTimer::timeout, this, &TImgRunString::UpdateTimer);
    FLabelPos = QPoint(width(), -1);
}

QSize TImgRunString::TextSize() const {
    return QSize(TextWidth(), QFontMetrics(font()).height());
}

// Shaping a title costs far more than moving it: its width is measured once per text and font.
int TImgRunString::TextWidth() const {
    if (FTextWidth < 0)
        FTextWidth = QFontMetrics(font()).horizontalAdvance(FText);
    return FTextWidth;
}

void TImgRunString::TextChanged() {
    FTextWidth = -1;
    FTextImage = QImage();
}

// The text is drawn once into an image with room for glyphs that reach beyond their box; every
// step after that only copies it.
const QImage& TImgRunString::TextImage() {
    const qreal ratio = devicePixelRatioF();
    if (!FTextImage.isNull() && FTextImage.devicePixelRatio() == ratio)
        return FTextImage;
    FTextImage = QImage();
    if (FText.isEmpty())
        return FTextImage;
    const QFontMetrics metrics(font());
    const int pad = TextPad();
    const QSize size(TextWidth() + 2 * pad, metrics.height() + 2 * pad);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return FTextImage; // too big to hold: painted directly
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font());
    p.setPen(FTextColor);
    p.drawText(QPoint(pad, pad + metrics.ascent()), FText);
    p.end();
    FTextImage = std::move(image);
    return FTextImage;
}

int TImgRunString::TextPad() const {
    return QFontMetrics(font()).height() / 2 + 1;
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
    TextChanged();
    FLabelPos = QPoint(width(), -1);
    update();
    UpdateTimer();
}

void TImgRunString::SetMain(const QImage& window) {
    FBackground = CutLogical(window, geometry());
    update();
}

void TImgRunString::SetTextColor(const QColor& colour) {
    FTextColor = colour;
    FTextImage = QImage();
    update();
}

void TImgRunString::SetInterval(int ms) {
    FTimer.setInterval(qMax(1, ms));
}

void TImgRunString::SetRun(bool run) {
    FRun = run;
    UpdateTimer();
}

void TImgRunString::UpdateTimer() {
    // A text that fits takes one step to its place and then stands still.
    const bool moves = FLabelPos != QPoint(5, 0) || Scrolls(); // measures only when it must
    if (FRun && FShown && !FDragging && !FResume.isActive() && moves) {
        if (!FTimer.isActive())
            FTimer.start();
    } else {
        FTimer.stop();
    }
}

void TImgRunString::Tick() {
    const int textWidth = TextWidth();
    if (textWidth < width() - 5) {
        MoveLabel(QPoint(5, 0));
        FTimer.stop();
        return;
    }
    int x = FLabelPos.x() - Step;
    if (x < -textWidth)
        x = width();
    MoveLabel(QPoint(x, -1));
}

void TImgRunString::AwaitFont() {
    FFontAwaited = true;
}

void TImgRunString::RestartText() {
    // Measuring the default font while the owner's is still to come would load the font database
    // for nothing, in the way of a start's first window.
    if (!FFontAwaited || testAttribute(Qt::WA_SetFont)) {
        const int textHeight = QFontMetrics(font()).height();
        if (height() < textHeight)
            resize(width(), textHeight); // resizeEvent comes back here once, with the height now enough
    }
    FLabelPos = QPoint(width(), -1);
    update();
    UpdateTimer();
}

void TImgRunString::resizeEvent(QResizeEvent*) {
    RestartText();
}

void TImgRunString::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        TextChanged();
        RestartText();
    }
    QWidget::changeEvent(event);
}

void TImgRunString::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FShown = true;
    UpdateTimer();
}

void TImgRunString::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FShown = false;
    UpdateTimer();
}

void TImgRunString::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!FBackground.isNull())
        p.drawImage(0, 0, FBackground);
    else
        p.fillRect(rect(), palette().window());
    const QImage& text = TextImage();
    if (!text.isNull()) {
        p.drawImage(FLabelPos - QPoint(TextPad(), TextPad()), text);
        return;
    }
    p.setFont(font());
    p.setPen(FTextColor);
    p.drawText(FLabelPos + QPoint(0, QFontMetrics(font()).ascent()), FText);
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
        UpdateTimer();
        return;
    }
    emit mouseReleased(event->button(), event->position().toPoint());
    event->ignore();
}
