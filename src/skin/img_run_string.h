#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

// The running title: a text that scrolls from right to left over a piece of the window image when it
// does not fit, and stands still at x = 5 when it does. Its timer runs only while the text scrolls
// and the control can be seen (shown, its window not minimised).
class TImgRunString : public QWidget {
    Q_OBJECT
public:
    explicit TImgRunString(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return FText; }
    void SetMain(const QImage& window); // cuts the control's place out as its background
    void SetTextColor(const QColor& colour);
    void SetInterval(int ms);
    int Interval() const { return FTimer.interval(); }
    void SetRun(bool run);
    bool Run() const { return FRun; }
    int Step = 1;
    bool MoveByMouse = false;
    bool DOWN() const { return FDown; }

    // The text's place (the label's top-left corner) and its size.
    QPoint LabelPos() const { return FLabelPos; }
    QSize TextSize() const;
    // One timer step, as the timer makes it.
    void Tick();
    bool Running() const { return FTimer.isActive(); }
    // Takes the font again (on load and on every resize): grows to the text height, restarts at x = width.
    void RestartText();
    // The owner sets a font of its own later: until it does, nothing measures text.
    void AwaitFont();

signals:
    // Without MoveByMouse the owner gets press and release (the main window drags itself by them).
    void mousePressed(Qt::MouseButton button, const QPoint& pos);
    void mouseReleased(Qt::MouseButton button, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MoveLabel(QPoint pos);
    int TextWidth() const;
    int TextPad() const;
    void TextChanged();
    bool Scrolls() const { return TextWidth() >= width() - 5; }
    // Starts or stops the timer by whether a step would move anything.
    void UpdateTimer();
    const QImage& TextImage();

    QString FText;
    QImage FBackground;
    QColor FTextColor{Qt::black};
    QTimer FTimer;
    QTimer FResume; // 500 ms after a drag, scrolling goes on
    bool FRun = false;
    bool FShown = false; // between a show and a hide event (a minimised window sends both)
    bool FDown = false;
    bool FDragging = false;
    bool FFontAwaited = false;
    int FPressX = 0;
    QPoint FLabelPos;
    mutable int FTextWidth = -1; // -1: not measured for this text and font
    QImage FTextImage;           // the text drawn once, TextPad() pixels of room on each side
};
