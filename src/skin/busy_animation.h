#pragma once

#include <QColor>
#include <QImage>

// The busy window's animation: ten frames painted by our own code, so no bitmap resources are
// shipped. Every frame has the design size and the same key colour at pixel (0, 0), which the
// window turns into its shape.
constexpr int BusyFrameCount = 10;
constexpr int BusyFrameWidth = 124;
constexpr int BusyFrameHeight = 65;

QColor BusyKeyColour();
// frame is 1 .. BusyFrameCount; other values wrap into that range.
QImage BusyFrame(int frame);
