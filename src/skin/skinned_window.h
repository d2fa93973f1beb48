#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QWidget;

// What the three skinned windows (main, equalizer, playlist) share: their work area, dragging by the
// background with the work-area clamp, painting the background and the shape cut by the key colour.

// The work area the window stays inside: its own screen's, else the primary screen's. Without any
// screen the window's own rectangle at the origin stands in, so nothing is placed or clamped
// towards a made-up desktop.
QRect WorkAreaFor(const QWidget& window);

// Moving a frameless window "as if by the caption": the grip point stays under the pointer.
class TSkinnedWindowDrag {
public:
    explicit TSkinnedWindowDrag(QWidget& window) : FWindow(window) {}
    // Takes hold at the pointer's global position and shows the move cursor.
    void Start(const QPoint& globalPos);
    // Follows the pointer; clamp keeps the whole window inside the work area.
    void MoveTo(const QPoint& globalPos, bool clamp);
    // Lets go; false when no drag ran.
    bool End();
    bool Active() const { return FActive; }

private:
    QWidget& FWindow;
    QPoint FOffset;
    bool FActive = false;
};

// The background image at the window's origin, or the palette's window colour while there is none.
void PaintSkinnedBackground(QWidget& window, const QImage& background);

// The window's shape, in logical pixels whatever the picture's ratio: every pixel of the key colour
// is outside it. The key is the image's top-left
// pixel unless given. A null image, or one without a pixel outside the key, leaves the shape alone
// unless clearWhenEmpty asks for the full rectangle.
void ApplyKeyColourMask(QWidget& window, const QImage& background, bool clearWhenEmpty = false);
void ApplyKeyColourMask(QWidget& window, const QImage& background, QRgb key, bool clearWhenEmpty);
