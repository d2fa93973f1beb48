#pragma once

#include <QRect>

// A dragged window's proposed rectangle kept inside the work area (see ClampToWorkArea).
QRect KeepInsideWorkArea(QRect proposed, const QRect& workArea);
