/*
 * Passes the proposed rectangle unchanged to ClampToWorkArea and returns its result.
 */
#include "playback/player/work_area.h"

#include "core/widgets/window_helpers.h"

QRect KeepInsideWorkArea(QRect proposed, const QRect& workArea) {
    return ClampToWorkArea(proposed, workArea);
}
