/*
 * Passes the proposed rectangle and work area straight to ClampToWorkArea.
 */
#include "playlist/window/window_drag.h"

#include "core/widgets/window_helpers.h"

QRect KeepInWorkArea(const QRect& proposed, const QRect& area) {
    return ClampToWorkArea(proposed, area);
}
