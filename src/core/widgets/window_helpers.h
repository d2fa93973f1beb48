#pragma once

#include <QRect>

class QWidget;

// Puts window into (true) or out of (false) the always-on-top band, keeping its place and size and
// without activating it.
void SetTopMost(QWidget* window, bool topMost);

// Sends the requests queued for the window system (a window's map) without running the event loop,
// which would also paint what is not finished yet.
void SendWindowRequests();

// Hands the heap's free pages back to the system (the player calls it when minimised).
void TrimWorkingSet();

// A dragged window's proposed rectangle moved back into the screen's work area: right when its left
// edge is off, down when its top is off, then left when its right edge is off and up when its bottom
// is off. A window larger than the area ends with its right and bottom edges on the area's.
QRect ClampToWorkArea(QRect proposed, const QRect& area);
