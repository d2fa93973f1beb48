#pragma once

#include <QRect>

// A window rectangle moved back into the screen's work area (see ClampToWorkArea).
QRect KeepInWorkArea(const QRect& proposed, const QRect& area);
