#pragma once

#include <QPoint>
#include <QSize>

// The arithmetic of the image track bar, apart from the widget so it can be checked by itself.
enum TImgTrackBarOrientation { trHorizontal, trVertical };

struct TTrackBarState {
    TImgTrackBarOrientation Orientation = trHorizontal;
    int Position = 0, Max = 100, Min = 0;
    int Progress = 0, MaxProg = 100, MinProg = 0;
    bool Prog2Pos = false;
    bool BackProgress = false;
};

// Fill percentage before the orientation rule: from the position when the fill follows it, else from
// the progress (value is what the fill is drawn with).
int TrackFillPercent(const TTrackBarState& s, int value);
// Length of the fill (from the left, or up from the bottom) for a bar of size.
int TrackFillLength(const TTrackBarState& s, QSize size, int value);
// The fill length as the bar shows it: by the position when Prog2Pos and BackProgress are both set,
// else by Progress_ when BackProgress is set, else a full (MaxProg) fill.
int TrackShownFillLength(const TTrackBarState& s, QSize size);
// Top-left corner of the slider image.
QPoint TrackSliderPos(const TTrackBarState& s, QSize size, QSize slider);
// The value under a pointer at pos, clamped to 0 … Max.
int TrackValueAt(const TTrackBarState& s, QSize size, QPoint pos);
