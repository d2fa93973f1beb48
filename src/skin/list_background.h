#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// The playlist background, cut once per skin into the pieces it is rebuilt from at any window size:
// four corners of w × h and two 101-pixel middle pieces, plus the design image for the gap strips.
// Sizes are logical; a design picture with a device ratio gives pieces and backgrounds with it.
struct TListBackgroundPieces {
    QImage Design; // the skin's playlist background, W × H
    int W = 0;
    int H = 0;
    int CornerWidth = 0;  // w = (W − 101) div 2 − 10
    int CornerHeight = 0; // h = H div 2 − 10
    QImage TopLeft, TopRight, BottomLeft, BottomRight, TopMiddle, BottomMiddle;

    bool IsValid() const { return !Design.isNull() && CornerWidth > 0 && CornerHeight > 0; }
};

constexpr int ListMiddleWidth = 101;

TListBackgroundPieces CutListBackground(const QImage& design);

// The background for a window of width a and height b. The inner area (where the list lies) is left
// transparent; the list control covers it.
QImage ComposeListBackground(const TListBackgroundPieces& pieces, int a, int b);

// Where the playlist window's parts go for a window size.
struct TPlaylistLayout {
    QRect Resizer;
    QRect List;
    QRect ScrollBar;
    QRect Search;
    QRect CloseButton;
    QRect Buttons[6]; // ImgButton1 .. ImgButton6
    QRect ListButton; // ImgButton8
};

// current: the controls' places as the designer put them (their left/top where the layout keeps
// them, and every size); the result moves and sizes them for the window size.
struct TPlaylistDesign {
    QRect Resizer, List, ScrollBar, Search, CloseButton, Buttons[6], ListButton;
};

TPlaylistLayout ComputePlaylistLayout(const TPlaylistDesign& design, QSize window);
// The places of the shared playlist layout that every bundled skin is drawn for.
TPlaylistDesign SharedPlaylistDesign();
