#pragma once

#include <QRect>
#include <QWidget>

class QRubberBand;

// The frame rectangle after the pointer moved by delta: each edge follows only while the window
// stays larger than the minimum and inside the screen.
QRect ResizeFrame(const QRect& frame, QPoint delta, QSize minimum, QSize screen);

// The resize grip in a skinned window's corner: while dragged it shows the new outline on the screen,
// and on release it gives the window the outlined rectangle.
class TimgFormResizer : public QWidget {
    Q_OBJECT
public:
    explicit TimgFormResizer(QWidget* parent = nullptr);
    ~TimgFormResizer() override;

    int MinWidth = 150;
    int MinHeight = 150;
    bool Resizing() const { return FResizing; }
    QRect Frame() const { return FFrame; }

signals:
    void OnResizeEnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize ScreenSize() const;

    bool FResizing = false;
    QRect FFrame;
    QPoint FLastCursor;
    QRubberBand* FOutline = nullptr;
};
