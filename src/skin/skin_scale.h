#pragma once

#include "skin/skin_package.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>

struct TSkin;
class TSkinHiResArt;
class QWidget;

// How a skinned window shows its art: the device pixel ratio of its screen, times a whole zoom for
// the double size. Controls keep the skin's logical coordinates multiplied by Zoom; pictures carry
// DeviceRatio as their own ratio, so they paint at their logical size.
struct TSkinScale {
    qreal DeviceRatio = 1;
    int Zoom = 1;

    qreal ArtFactor() const { return DeviceRatio * Zoom; }
    bool operator==(const TSkinScale&) const = default;
};

// The window's scale: its screen's ratio now (1 before it has one) and the given zoom.
TSkinScale SkinScaleOf(const QWidget& window, int zoom = 1);

// Art for factor pixels per design pixel, from a part's 1x picture and its 2x one (null when the
// package has none):
//   1x art at factor 1 and 2x art at factor 2, as they are;
//   2x art scaled smoothly down between 1 and 2, by whole steps (sharp) above 2;
//   1x art alone scaled by whole steps (sharp pixels) and smoothly only for what is left of a
//   fractional factor.
// keyed: the picture shapes a window by its top-left colour; smoothing then never blends that
// colour into the edge, so the shape keeps clean pixels.
// The result may keep the ratio of the art it came from; the caller sets the one it needs.
QImage ChooseSkinArt(const QImage& base, const QImage& hiRes, qreal factor, bool keyed);

// A part's picture for a window at scale, with the scale's device ratio set on it.
QImage SkinPicture(const TSkin& skin, TSkinPart part, const TSkinScale& scale);
// The same from a part's 1x picture and the package's 2x art (null when it has none).
QImage SkinPicture(const QImage& base, const std::shared_ptr<TSkinHiResArt>& hiRes, TSkinPart part,
                   const TSkinScale& scale);

// True for the parts whose top-left pixel is the window's key colour.
bool IsKeyedPart(int part);

// The size a picture covers in logical pixels.
QSize LogicalSize(const QImage& picture);
// The piece of a picture under a logical rectangle, keeping the picture's ratio.
QImage CutLogical(const QImage& picture, const QRect& logical);
// The shape of a picture in logical pixels: all but the key colour.
QRegion LogicalKeyRegion(const QImage& picture, QRgb key);
