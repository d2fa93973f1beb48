#include "playlist/window/window_drag.h"

QRect KeepInWorkArea(const QRect& proposed, const QRect& area) {
    QRect r = proposed;
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    return r;
}
