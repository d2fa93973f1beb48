/*
 * Small window-system helpers for Qt on X11: moving a window into or out of the always-on-top band
 * without shifting or activating it, flushing queued xcb requests, returning free heap to the
 * system, and clamping a rectangle into a work area.
 */
#include "window_helpers.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <malloc.h>

void SetTopMost(QWidget* window, bool topMost) {
    // Returns early when the flag already matches, so the native window is not re-created for
    // nothing.
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost)
        return;
    // Changing window flags re-creates the native window and hides it; show it again in place.
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) {
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->setGeometry(geometry);
        window->show();
        // The caller's earlier no-activate setting is restored once the window is shown.
        window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    }
}

void SendWindowRequests() {
    // Does nothing when the application is not running on X11, where the native interface is null.
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xcb_flush(x11->connection());
}

void TrimWorkingSet() {
    malloc_trim(0);
}

QRect ClampToWorkArea(QRect r, const QRect& area) {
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
