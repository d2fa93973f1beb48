#include "skin/hint_background.h"

#include <QPainter>

QImage ComposeHintBackground(const QImage& background, int width) {
    const int bw = background.width();
    const int bh = background.height();
    if (background.isNull() || width <= bw)
        return background.copy(0, 0, qMax(1, qMin(width, bw)), bh);
    const int left = bw / 2 - 4;
    const int right = bw - bw / 2;
    QImage out(width, bh, QImage::Format_RGB32);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), background, QRect(0, 0, left, bh));
    p.drawImage(QRect(left, 0, width - left - right, bh), background, QRect(left, 0, 4, bh));
    p.drawImage(QPoint(width - right, 0), background, QRect(bw - right, 0, right, bh));
    return out;
}
