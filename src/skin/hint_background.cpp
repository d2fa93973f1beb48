/*
 * Builds a tooltip background of a given width from the skin image, in three slices.
 */
#include "skin/hint_background.h"

#include "skin/skin_scale.h"

#include <QPainter>

QImage ComposeHintBackground(const QImage& background, int width) {
    const QSize logical = LogicalSize(background);
    const int bw = logical.width();
    const int bh = logical.height();
    // A null background, or one wide enough, is only cut to width, at least one pixel wide.
    if (background.isNull() || width <= bw)
        return CutLogical(background, QRect(0, 0, qMax(1, qMin(width, bw)), bh));
    // With bw 40: left is 16, right is 20, and columns 16 to 19 are stretched over width − 36.
    const int left = bw / 2 - 4;
    const int right = bw - bw / 2;
    const qreal ratio = background.devicePixelRatio();
    // Sized in device pixels at the source's ratio, so its logical width equals width.
    QImage out(qRound(width * ratio), background.height(), QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), CutLogical(background, QRect(0, 0, left, bh)));
    p.drawImage(QRectF(left, 0, width - left - right, bh), background,
                QRectF(left * ratio, 0, 4 * ratio, background.height()));
    p.drawImage(QPoint(width - right, 0), CutLogical(background, QRect(bw - right, 0, right, bh)));
    return out;
}
