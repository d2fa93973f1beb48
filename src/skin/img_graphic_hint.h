#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QWidget>

#include <functional>

// The skinned tooltip: the skin's hint background stretched to the text, shaped by the background's
// transparent colour (its pixel 0, 0), in the skin's tooltip font.
class TImgGraphicHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TImgGraphicHintWindow(QWidget* parent = nullptr);

    void SetBackground(const QImage& background);
    // Chooses the background for the ratio of the screen each hint is shown on; replaces the fixed
    // one of SetBackground.
    using TBackgroundForRatio = std::function<QImage(qreal ratio)>;
    void SetBackground(const QImage& background, TBackgroundForRatio forRatio);
    void SetHintFont(const QFont& font, const QColor& colour);
    // 255 = opaque.
    void SetOpacity(int alpha);

    // Size and place for a text shown at a screen point inside the desktop rectangle.
    QRect HintRect(const QString& text, QPoint at, const QRect& desktop) const;
    void ActivateHint(const QString& text, QPoint at);
    bool HasBackground() const { return !FBackground.isNull(); }
    QImage Composed() const { return FComposed; }
    QString HintText() const { return FText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FBackground;
    TBackgroundForRatio FForRatio;
    QImage FComposed;
    QString FText;
    QColor FTextColor{Qt::black};
};

// Shows the application's tooltips in a TImgGraphicHintWindow while installed on the application.
// Without a background the standard tooltip stays in charge.
class THintInstaller : public QObject {
    Q_OBJECT
public:
    explicit THintInstaller(TImgGraphicHintWindow* window, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TImgGraphicHintWindow* FWindow;
};

// The region of image's pixels that differ from key (the window shape of a skin image).
QRegion KeyColourRegion(const QImage& image, QRgb key);
