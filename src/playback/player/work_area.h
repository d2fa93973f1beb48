#pragma once

#include <QRect>

// A dragged window's proposed rectangle moved inside the work area: right when its left is off,
// down when its top is off, then left when its right is off and up when its bottom is off.
QRect KeepInsideWorkArea(QRect proposed, const QRect& workArea);
