#pragma once

#include <QImage>
#include <QWidget>

// A button painted from pictures. Its looks are cut from whole-window images (normal, hover and
// pressed versions of the window) at the button's place, or taken from a strip of frames.
class TImgButton : public QWidget {
    Q_OBJECT
public:
    enum TLook { lkNormal, lkHover, lkPressed };

    explicit TImgButton(QWidget* parent = nullptr);

    // Whole-window images: each cuts the button's own rectangle out at the moment it is set.
    void SetMain(const QImage& image);
    void SetOver(const QImage& image);
    void SetSelected(const QImage& image);
    // Frames side by side, each as wide as the button: normal, hover, pressed.
    void SetExternalButton(const QImage& strip);

    bool UseAsCheckBox = false;
    bool Checked() const { return FChecked; }
    // Changes the state and the look without any event, as a program-made switch should.
    void SetChecked(bool checked);
    bool DOWN() const { return FHeld; }

    bool HasHoverLook() const { return !FHoverLook.isNull(); }
    bool HasPressedLook() const { return !FPressedLook.isNull(); }
    TLook ShownLook() const { return FShown; }
    // The image painted for the look now shown, after the substitutions for a missing pressed look.
    QImage ShownImage() const;

    // A program-made click that looks and toggles like a real one; fake skips the click event.
    void Click(bool fake = false);

signals:
    void clicked();
    void pressed(Qt::MouseButton button, const QPoint& pos);
    void released(Qt::MouseButton button, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage Cut(const QImage& window) const;
    void Show(TLook look);
    void PointerMoved();
    void PointerLeft();
    void Press(Qt::MouseButton button, const QPoint& pos);
    void Release(Qt::MouseButton button, const QPoint& pos);
    bool CheckedBox() const { return UseAsCheckBox && FChecked; }

    QImage FNormalLook, FHoverLook, FPressedLook;
    bool FChecked = false;
    bool FLeft = true;
    bool FHeld = false;
    TLook FShown = lkNormal;
};
