/*
 * Gives the skinned windows their shared behaviour: finding the work area, dragging a frameless
 * window by its background, painting the skin image and cutting the window's shape from the key
 * colour. A TSkinnedWindowDrag must be started before MoveTo moves anything, and End clears the
 * hold. The short ApplyKeyColourMask passes the image's top-left pixel to the long one as the key.
 */
#include "skin/skinned_window.h"

#include "core/widgets/window_helpers.h"
#include "skin/skin_scale.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

QRect WorkAreaFor(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        return screen->availableGeometry();
    return QRect(QPoint(0, 0), window.frameGeometry().size());
}

void TSkinnedWindowDrag::Start(const QPoint& globalPos) {
    FActive = true;
    // The grip offset: with the window at (100, 50) and the press at (130, 60) it is (30, 10), so
    // the pointer at (230, 160) later puts the window at (200, 150).
    FOffset = globalPos - FWindow.pos();
    FWindow.setCursor(Qt::SizeAllCursor);
}

void TSkinnedWindowDrag::MoveTo(const QPoint& globalPos, bool clamp) {
    if (!FActive)
        return;
    QRect proposed(globalPos - FOffset, FWindow.size());
    if (clamp)
        proposed = ClampToWorkArea(proposed, WorkAreaFor(FWindow));
    FWindow.move(proposed.topLeft());
}

bool TSkinnedWindowDrag::End() {
    if (!FActive)
        return false;
    FActive = false;
    FWindow.unsetCursor();
    return true;
}

void PaintSkinnedBackground(QWidget& window, const QImage& background) {
    QPainter painter(&window);
    if (!background.isNull())
        painter.drawImage(0, 0, background);
    else
        painter.fillRect(window.rect(), window.palette().window());
}

void ApplyKeyColourMask(QWidget& window, const QImage& background, bool clearWhenEmpty) {
    if (background.isNull()) {
        if (clearWhenEmpty)
            window.clearMask();
        return;
    }
    ApplyKeyColourMask(window, background, background.pixel(0, 0), clearWhenEmpty);
}

void ApplyKeyColourMask(QWidget& window, const QImage& background, QRgb key, bool clearWhenEmpty) {
    const QRegion region = LogicalKeyRegion(background, key);
    if (!region.isEmpty())
        window.setMask(region);
    else if (clearWhenEmpty)
        window.clearMask();
}
