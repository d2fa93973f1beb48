#pragma once

#include "skin/track_bar_math.h"

#include <QImage>
#include <QWidget>

// A slider bar painted from pictures: the bar's place cut from the window image, a fill cut from the
// window's hover image, and a slider image on top.
class TImgTrackBar : public QWidget {
    Q_OBJECT
public:
    explicit TImgTrackBar(QWidget* parent = nullptr);

    void SetOrientation(TImgTrackBarOrientation orientation);
    TImgTrackBarOrientation Orientation() const { return FState.Orientation; }
    void SetPosition(int position);
    int Position() const { return FState.Position; }
    void SetMax(int max);
    int Max() const { return FState.Max; }
    void SetMin(int min);
    void SetProgress(int progress);
    int Progress() const { return FState.Progress; }
    void SetMaxProg(int maxProg);
    void SetMinProg(int minProg);
    void SetProg2Pos(bool on);
    void SetBackProgress(bool on);

    void SetMain(const QImage& window);
    void SetOver(const QImage& window);
    void SetSliderNR(const QImage& image);
    void SetSliderDW(const QImage& image);
    void SetSliderMV(const QImage& image);
    void SetSliderSize(QSize size);
    QSize SliderSize() const { return FSliderSize; }
    bool ManualSliderSize = false;

    bool DOWN() const { return FDown; }
    const TTrackBarState& State() const { return FState; }
    // Where the slider is drawn, in the bar's coordinates.
    QPoint SliderPos() const { return TrackSliderPos(FState, size(), FSliderSize); }
    // The bar as painted now.
    QImage Render() const;

signals:
    // Fired after the bar has taken the pointer's value, so handlers read the new Position.
    void mousePressed(Qt::MouseButton button, const QPoint& pos);
    void mouseMoved(const QPoint& pos);
    void mouseReleased(Qt::MouseButton button, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum TSliderState { ssNormal = 1, ssHover = 2, ssPressed = 3 };
    const QImage& SliderImage() const;
    void SetSliderState(TSliderState state);

    TTrackBarState FState;
    QImage FMain, FOver, FSliderNR, FSliderDW, FSliderMV;
    QSize FSliderSize{10, 10};
    TSliderState FSliderState = ssNormal;
    bool FDown = false;
};
