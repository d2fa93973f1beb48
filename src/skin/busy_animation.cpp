#include "skin/busy_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

QColor BusyKeyColour() {
    return QColor(255, 0, 255);
}

QImage BusyFrame(int frame) {
    frame = ((frame - 1) % BusyFrameCount + BusyFrameCount) % BusyFrameCount; // 0-based
    QImage image(BusyFrameWidth, BusyFrameHeight, QImage::Format_RGB32);
    image.fill(BusyKeyColour());

    QPainter painter(&image);
    // No antialiasing on the outline: blended edge pixels would neither match the key colour nor
    // the panel and leave a fringe around the shaped window.
    painter.setPen(QPen(QColor(90, 90, 110), 1));
    painter.setBrush(QColor(32, 34, 44));
    painter.drawRoundedRect(QRectF(0.5, 0.5, BusyFrameWidth - 2, BusyFrameHeight - 2), 9, 9);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(225, 228, 240));
    painter.drawText(QRect(0, 6, BusyFrameWidth, 18), Qt::AlignCenter, QStringLiteral("Подождите..."));

    // A ring of ten dots; the lit one walks round and leaves a fading tail behind it.
    const QPointF centre(BusyFrameWidth / 2.0, 43.0);
    const double radius = 13.0;
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < BusyFrameCount; ++dot) {
        const double angle = 2.0 * M_PI * dot / BusyFrameCount - M_PI / 2.0;
        const QPointF at(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        const int behind = (frame - dot + BusyFrameCount) % BusyFrameCount;
        const int light = behind < 4 ? 255 - behind * 45 : 80;
        painter.setBrush(QColor(light * 7 / 10, light * 8 / 10, light));
        const double size = behind == 0 ? 3.6 : 2.8;
        painter.drawEllipse(at, size, size);
    }
    return image;
}
