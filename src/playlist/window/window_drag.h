#pragma once

#include <QRect>

// A window rectangle moved back into the screen's work area: right when its left edge is off,
// down when its top is off, left when its right edge is off, up when its bottom is off, in that
// order; a window larger than the area ends with its right and bottom edges on the area's.
QRect KeepInWorkArea(const QRect& proposed, const QRect& area);
