#include "skin/skin_scale.h"

#include "core/widgets/picture.h"
#include "skin/skin.h"
#include "skin/skin_hires.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace {

bool IsWhole(qreal value) {
    return qFuzzyCompare(value, qreal(qRound(value)));
}

QSize ScaledSize(QSize size, qreal factor) {
    return QSize(qMax(1, qRound(size.width() * factor)), qMax(1, qRound(size.height() * factor)));
}

// Smooth scaling that keeps the key colour out of the blend: key pixels count as transparent while
// filtering, and each result pixel is then either the key or a fully opaque colour.
QImage SmoothKeyed(const QImage& source, QSize target, QRgb key) {
    QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key & 0xFFFFFFu;
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == keyRgb)
                line[x] = 0;
    }
    const QImage scaled = argb.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    QImage out(scaled.size(), QImage::Format_RGB32);
    for (int y = 0; y < scaled.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x)
            line[x] = qAlpha(in[x]) >= 128 ? (in[x] | 0xFF000000u) : (key | 0xFF000000u);
    }
    return out;
}

QImage Smooth(const QImage& source, QSize target, bool keyed, QRgb key) {
    if (source.size() == target)
        return source;
    if (keyed)
        return SmoothKeyed(source, target, key);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

TSkinScale SkinScaleOf(const QWidget& window, int zoom) {
    TSkinScale scale;
    const QWidget* top = window.window();
    const QWindow* handle = top ? top->windowHandle() : nullptr;
    // The screen's own ratio: the window's may still be the old screen's while it moves.
    const QScreen* screen = handle ? handle->screen() : nullptr;
    scale.DeviceRatio = screen ? screen->devicePixelRatio() : window.devicePixelRatioF();
    if (scale.DeviceRatio <= 0)
        scale.DeviceRatio = 1;
    scale.Zoom = qMax(1, zoom);
    return scale;
}

bool IsKeyedPart(int part) {
    switch (part) {
    case spMainBack:
    case spMainOver:
    case spMiniBack:
    case spListBack:
    case spListOver:
    case spEqBack:
    case spEqOver:
    case spHintBack:
        return true;
    default:
        return false;
    }
}

QImage ChooseSkinArt(const QImage& base, const QImage& hiRes, qreal factor, bool keyed) {
    if (base.isNull() || factor <= 1.0 || qFuzzyCompare(factor, 1.0))
        return base;
    const QRgb key = base.pixel(0, 0);
    const QSize target = ScaledSize(base.size(), factor);
    const bool useHiRes = !hiRes.isNull() && hiRes.size() == base.size() * 2;
    const QImage& source = useHiRes ? hiRes : base;
    const qreal sourceFactor = useHiRes ? 2.0 : 1.0;
    // Whole steps first: every source pixel becomes a sharp block, as a pixel-art skin expects.
    const int steps = qMax(1, qFloor(factor / sourceFactor + 1e-9));
    QImage stepped = steps > 1
                         ? source.scaled(source.size() * steps, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                         : source;
    if (IsWhole(factor / sourceFactor) && stepped.size() == target)
        return stepped;
    return Smooth(stepped, target, keyed, key);
}

QImage SkinPicture(const TSkin& skin, TSkinPart part, const TSkinScale& scale) {
    return SkinPicture(skin.Image(part), skin.HiRes, part, scale);
}

QImage SkinPicture(const QImage& base, const std::shared_ptr<TSkinHiResArt>& hiResArt, TSkinPart part,
                   const TSkinScale& scale) {
    const qreal factor = scale.ArtFactor();
    if (base.isNull() || qFuzzyCompare(factor, 1.0))
        return base;
    // Decoded only here, when a window first needs more pixels than 1x. Asked for at the ratio the
    // picture gets: taken as it is, it then needs no copy of its own to carry that ratio.
    const QImage hiRes =
        factor > 1 && hiResArt ? hiResArt->Part(part, base.size(), scale.DeviceRatio) : QImage();
    QImage picture = ChooseSkinArt(base, hiRes, factor, IsKeyedPart(part));
    picture.setDevicePixelRatio(scale.DeviceRatio);
    return picture;
}

QSize LogicalSize(const QImage& picture) {
    const QSizeF size = picture.deviceIndependentSize();
    return QSize(qRound(size.width()), qRound(size.height()));
}

QImage CutLogical(const QImage& picture, const QRect& logical) {
    if (picture.isNull())
        return {};
    const qreal ratio = picture.devicePixelRatio();
    if (qFuzzyCompare(ratio, 1.0))
        return picture.copy(logical);
    const QRect pixels(
        QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
        QPoint(qRound((logical.right() + 1) * ratio) - 1, qRound((logical.bottom() + 1) * ratio) - 1));
    QImage piece = picture.copy(pixels);
    piece.setDevicePixelRatio(ratio);
    return piece;
}

QRegion LogicalKeyRegion(const QImage& picture, QRgb key) {
    if (picture.isNull())
        return {};
    const qreal ratio = picture.devicePixelRatio();
    if (qFuzzyCompare(ratio, 1.0))
        return RegionFromBitmap(picture, key);
    // A logical pixel belongs to the shape only when no art pixel it covers is the key: the finer
    // art's edge then never shows the key colour through the coarser logical shape.
    const QSize size = LogicalSize(picture);
    const QRgb keyRgb = key & 0xFFFFFFu;
    // Read by lines: a call per pixel cost milliseconds on the way to the first window at ratio 2.
    const QImage art = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    QImage logical(size, QImage::Format_RGB32);
    logical.fill(key ^ 0x00FFFFFFu);
    for (int y = 0; y < size.height(); ++y) {
        const int top = qFloor(y * ratio);
        const int bottom = qMin(art.height(), qCeil((y + 1) * ratio));
        for (int x = 0; x < size.width(); ++x) {
            const int left = qFloor(x * ratio);
            const int right = qMin(art.width(), qCeil((x + 1) * ratio));
            bool keyed = false;
            for (int py = top; py < bottom && !keyed; ++py) {
                const auto* line = reinterpret_cast<const QRgb*>(art.constScanLine(py));
                for (int px = left; px < right && !keyed; ++px)
                    keyed = (line[px] & 0xFFFFFFu) == keyRgb;
            }
            if (keyed)
                logical.setPixel(x, y, key);
        }
    }
    return RegionFromBitmap(logical, key);
}
