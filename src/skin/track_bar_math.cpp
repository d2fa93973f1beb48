/*
 * Turns the track bar's position and progress values into pixel lengths and points, and pointer
 * positions back into values. It works in whole percents, with 64-bit intermediates so value × 100
 * cannot overflow int.
 */
#include "skin/track_bar_math.h"

#include <QtMath>
#include <algorithm>

int TrackFillPercent(const TTrackBarState& s, int value) {
    if (s.Prog2Pos && s.BackProgress) {
        // A zero Max or MaxProg counts as 100 so the division is defined; Position 50 with Max 200
        // gives 25.
        const int max = s.Max == 0 ? 100 : s.Max;
        return static_cast<int>(static_cast<qint64>(s.Position) * 100 / max);
    }
    const int maxProg = s.MaxProg == 0 ? 100 : s.MaxProg;
    return static_cast<int>(static_cast<qint64>(value) * 100 / maxProg);
}

int TrackFillLength(const TTrackBarState& s, QSize size, int value) {
    int p = TrackFillPercent(s, value);
    if (s.Orientation == trVertical)
        p = s.MaxProg - p;
    const int length = s.Orientation == trHorizontal ? size.width() : size.height();
    // Out-of-range percents snap: above 100 fills the whole length and below 1 draws nothing; 25
    // on a 200-pixel-wide bar gives 50.
    if (p > 100)
        return length;
    if (p < 1)
        return 0;
    // Whole-number arithmetic: the exact trunc(length / 100 × p), free of rounding drift.
    return static_cast<int>(static_cast<qint64>(length) * p / 100);
}

int TrackShownFillLength(const TTrackBarState& s, QSize size) {
    if (!s.BackProgress)
        return TrackFillLength(s, size, s.MaxProg);
    return TrackFillLength(s, size, s.Progress);
}

QPoint TrackSliderPos(const TTrackBarState& s, QSize size, QSize slider) {
    const int max = s.Max == 0 ? 1 : s.Max;
    const bool vertical = s.Orientation == trVertical;
    const int v = vertical ? max - s.Position : s.Position;
    const int q = static_cast<int>(static_cast<qint64>(v) * 100 / max);
    const int w = size.width(), h = size.height(), sw = slider.width(), sh = slider.height();
    int c = 0;
    // Horizontally, width 200, a slider 10 wide and Position 50 of 100 give q 50 and c = 190 × 50
    // / 100 = 95, so the corner is at x 96. Vertically the value counts down from Max and c is
    // measured up from the bottom.
    if (q > 100)
        c = vertical ? h - 1 : w - sw - 1;
    else if (q <= 1)
        c = vertical ? sh : 0;
    else
        c = vertical ? static_cast<int>(static_cast<qint64>(h - sh) * q / 100 + sh)
                     : static_cast<int>(static_cast<qint64>(w - sw) * q / 100);
    return vertical ? QPoint(sw / 2, h - c) : QPoint(c + 1, sh / 2);
}

int TrackValueAt(const TTrackBarState& s, QSize size, QPoint pos) {
    const bool vertical = s.Orientation == trVertical;
    const int length = vertical ? size.height() : size.width();
    if (length <= 0)
        return 0;
    const double at = vertical ? pos.y() : pos.x();
    // A pointer at x 50 on a 200-wide bar with Max 100 gives 25; points before the start or past
    // the end clamp to 0 or Max.
    const int value = qRound(at / length * s.Max);
    return std::clamp(value, 0, std::max(0, s.Max));
}
