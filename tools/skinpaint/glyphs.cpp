/*
 * Vector drawing helpers for the skin painter. DrawGlyph maps each TGlyph to a few paths, lines
 * and fills on a 16-unit grid centred in the given box, using the local Triangle, Star and
 * Arrowhead shapes. Mix blends two colours, and FillRounded draws a rounded panel or pill. Both
 * painter-taking public functions save and restore the painter, so callers keep their pen, brush
 * and hints.
 */
#include "skin_art.h"

#include <QPainter>
#include <QtMath>

namespace {

// A closed three-point path, used filled for arrows and for the play, next and previous shapes.
QPainterPath Triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// Ten points alternate between the outer and inner radius, 36 degrees apart, starting at -90
// degrees so the first tip points straight up.
QPainterPath Star(QPointF centre, qreal outer, qreal inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * qCos(angle), centre.y() + r * qSin(angle));
        // The first point opens the path and the rest join it.
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Fills an arrowhead whose point is at tip, aimed along angleDeg (0 points right, 90 points down
// in screen coordinates). back lies size units behind the tip, and side is perpendicular and 0.6 ×
// size long, so the base is 1.2 × size wide.
void Arrowhead(QPainter& p, QPointF tip, qreal angleDeg, qreal size, const QColor& colour) {
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF back(tip.x() - size * qCos(a), tip.y() - size * qSin(a));
    const QPointF side(-qSin(a) * size * 0.6, qCos(a) * size * 0.6);
    p.fillPath(Triangle(tip, back + side, back - side), colour);
}

} // namespace

// A linear blend per channel, alpha included: t = 0 gives a, t = 1 gives b, and 0.35 lands 35% of
// the way toward b.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void FillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& border) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // An invalid border colour, such as a default QColor, means no outline.
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    // Insetting by half a pixel puts a 1-pixel border on pixel centres, so it stays sharp and
    // inside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void DrawGlyph(QPainter& p, TGlyph glyph, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller side sets the grid, so a glyph in a non-square box stays undistorted and
    // centred.
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    // A 14×14 box gives u = 0.875, so P(5.5, 0) lands about 4.8 px right of the centre.
    const qreal u = s / 16.0; // the glyphs are drawn on a 16-unit grid
    // The default stroke is 1.6 units but never thinner than 1.4 px, which matters in small boxes;
    // several cases replace this pen.
    QPen pen(colour, qMax<qreal>(1.4, 1.6 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // P converts grid units to box pixels measured from the centre.
    auto P = [&](qreal x, qreal y) { return QPointF(c.x() + x * u, c.y() + y * u); };
    switch (glyph) {
    case TGlyph::Play:
        // Play is both stroked and filled, so the round joins soften the triangle's corners.
        p.setPen(QPen(colour, u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(colour);
        p.drawPath(Triangle(P(-3.5, -5.5), P(5.5, 0), P(-3.5, 5.5)));
        break;
    case TGlyph::Pause:
        p.fillRect(QRectF(P(-4.5, -5.5), P(-1.2, 5.5)), colour);
        p.fillRect(QRectF(P(1.2, -5.5), P(4.5, 5.5)), colour);
        break;
    case TGlyph::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(P(-4.5, -4.5), P(4.5, 4.5)), 1.2 * u, 1.2 * u);
        break;
    case TGlyph::Next:
        p.fillPath(Triangle(P(-5, -5), P(3, 0), P(-5, 5)), colour);
        p.fillRect(QRectF(P(3, -5), P(5.5, 5)), colour);
        break;
    case TGlyph::Prev:
        p.fillPath(Triangle(P(5, -5), P(-3, 0), P(5, 5)), colour);
        p.fillRect(QRectF(P(-5.5, -5), P(-3, 5)), colour);
        break;
    case TGlyph::RepeatOne:
    // Both repeat glyphs share one loop: a straight top, a right half circle, a straight bottom
    // and a left half circle. The top arrow points right and the bottom arrow points left, and
    // RepeatOne adds a bold "1" in the middle.
    case TGlyph::RepeatAll: {
        const QRectF loop(P(-6, -4), P(6, 4));
        QPainterPath path;
        path.moveTo(P(-2, -4));
        path.lineTo(P(3, -4));
        path.arcTo(QRectF(P(-1, -4), P(7, 4)), 90, -180);
        path.lineTo(P(-3, 4));
        path.arcTo(QRectF(P(-7, -4), P(1, 4)), 270, -180);
        p.drawPath(path);
        Arrowhead(p, P(0.5, -4), 0, 3.2 * u, colour);
        Arrowhead(p, P(-0.5, 4), 180, 3.2 * u, colour);
        if (glyph == TGlyph::RepeatOne) {
            QFont f = p.font();
            // The pixel size scales with u, so the "1" fits inside the loop at any box size.
            f.setPixelSize(qRound(6.5 * u));
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(P(-3, -3), P(3, 3.5)), Qt::AlignCenter, QStringLiteral("1"));
        }
        Q_UNUSED(loop);
        break;
    }
    case TGlyph::Playlist:
        for (int i = 0; i < 3; ++i) {
            p.drawLine(P(-2, -4 + i * 4), P(6, -4 + i * 4));
            p.setBrush(colour);
            p.drawEllipse(P(-5, -4 + i * 4), 0.6 * u, 0.6 * u);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case TGlyph::Equalizer:
        for (int i = 0; i < 3; ++i) {
            const qreal x = -4 + i * 4;
            // Each slider's knob sits at its own height, in units from the centre: 1.5 down, 2.5
            // up, then 3 down.
            const qreal knob = i == 0 ? 1.5 : i == 1 ? -2.5 : 3;
            p.drawLine(P(x, -6), P(x, 6));
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(P(x - 1.8, knob - 1.2), P(x + 1.8, knob + 1.2)), 0.6 * u, 0.6 * u);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case TGlyph::OnTop:
        p.drawLine(P(-5.5, -5.5), P(5.5, -5.5));
        p.drawLine(P(0, 5.5), P(0, -2));
        Arrowhead(p, P(0, -3.2), -90, 4.2 * u, colour);
        break;
    case TGlyph::Pin: {
        // Rotates 40 degrees about the centre; this inner save/restore undoes the rotation before
        // the function's own restore.
        p.save();
        p.translate(c);
        p.rotate(40);
        p.translate(-c);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(P(-2.5, -6), P(2.5, -4.6)), 0.5 * u, 0.5 * u);
        p.drawPath(Triangle(P(-2, -4.6), P(2, -4.6), P(0, -4.6)));
        p.drawRect(QRectF(P(-1.6, -4.6), P(1.6, 0)));
        p.drawLine(P(-4, 0), P(4, 0));
        p.setBrush(Qt::NoBrush);
        p.drawLine(P(0, 0), P(0, 6));
        p.restore();
        break;
    }
    case TGlyph::Close:
        p.drawLine(P(-4, -4), P(4, 4));
        p.drawLine(P(4, -4), P(-4, 4));
        break;
    case TGlyph::Speaker: {
        QPainterPath body;
        body.moveTo(P(-6, -2));
        body.lineTo(P(-3, -2));
        body.lineTo(P(1, -5.5));
        body.lineTo(P(1, 5.5));
        body.lineTo(P(-3, 2));
        body.lineTo(P(-6, 2));
        body.closeSubpath();
        p.setPen(Qt::NoPen);
        p.fillPath(body, colour);
        p.setPen(QPen(colour, 1.3 * u, Qt::SolidLine, Qt::RoundCap));
        // drawArc takes sixteenths of a degree: a start of -50° and a span of 100° centre each
        // sound wave on the rightward horizontal.
        p.drawArc(QRectF(P(-1.5, -3.5), P(5.5, 3.5)), -50 * 16, 100 * 16);
        p.drawArc(QRectF(P(-2, -6.5), P(8, 6.5)), -50 * 16, 100 * 16);
        break;
    }
    case TGlyph::Add:
        p.drawLine(P(0, -5), P(0, 5));
        p.drawLine(P(-5, 0), P(5, 0));
        break;
    case TGlyph::Remove:
        p.drawLine(P(-5, 0), P(5, 0));
        break;
    case TGlyph::Options: {
        p.setPen(Qt::NoPen);
        QPainterPath gear;
        // Eight teeth, one every 45 degrees; each is a 2.6 × 3 unit block lying 6 to 3 units above
        // the centre in the rotated frame.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            p.fillRect(QRectF(-1.3 * u, -6 * u, 2.6 * u, 3 * u), colour);
            p.restore();
        }
        // Both ellipses sit in one path, so the default odd-even fill leaves the inner circle as a
        // hole and makes a ring.
        gear.addEllipse(c, 4.3 * u, 4.3 * u);
        gear.addEllipse(c, 1.8 * u, 1.8 * u);
        p.fillPath(gear, colour);
        break;
    }
    case TGlyph::Favourite:
        p.setPen(QPen(colour, 1.1 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The outer points reach 6 units and the inner ones 2.6.
        p.drawPath(Star(c, 6 * u, 2.6 * u));
        break;
    case TGlyph::Random:
        p.drawLine(P(-6, -4), P(-3, -4));
        p.drawLine(P(-3, -4), P(2, 4));
        p.drawLine(P(2, 4), P(4, 4));
        p.drawLine(P(-6, 4), P(-3, 4));
        p.drawLine(P(-3, 4), P(2, -4));
        p.drawLine(P(2, -4), P(4, -4));
        Arrowhead(p, P(6.5, -4), 0, 3.2 * u, colour);
        Arrowhead(p, P(6.5, 4), 0, 3.2 * u, colour);
        break;
    case TGlyph::Menu:
        for (int i = -1; i <= 1; ++i)
            p.drawLine(P(-5, i * 3.5), P(5, i * 3.5));
        break;
    case TGlyph::Power:
        // The arc starts at 120° and runs 300°, which leaves a 60° gap at the top for the vertical
        // stroke.
        p.drawArc(QRectF(P(-5, -4.5), P(5, 5.5)), 120 * 16, 300 * 16);
        p.drawLine(P(0, -6), P(0, 0));
        break;
    case TGlyph::Note:
        p.setBrush(colour);
        p.drawEllipse(P(-2.5, 3.5), 2.4 * u, 1.8 * u);
        p.drawLine(P(-0.3, 3.3), P(-0.3, -5.5));
        p.drawLine(P(-0.3, -5.5), P(4, -3.5));
        break;
    case TGlyph::Playing:
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            // Bars of 6, 10 and 7.5 units all end at y = 5, so they rise from a common base.
            const qreal height = i == 1 ? 10 : i == 0 ? 6 : 7.5;
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(P(-5 + i * 3.6, 5 - height), P(-2.6 + i * 3.6, 5)), 0.6 * u, 0.6 * u);
        }
        break;
    }
    p.restore();
}
