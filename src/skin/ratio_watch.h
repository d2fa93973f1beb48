#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QScreen;
class QWidget;

// Calls back when a top-level window comes to a screen of another device pixel ratio, so that it
// chooses its art again. Watches the window's own native window once it has one.
class TRatioWatch : public QObject {
    Q_OBJECT
public:
    TRatioWatch(QWidget& window, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach();
    void ScreenChanged(QScreen* screen);

    QWidget& FWindow;
    std::function<void()> FChanged;
    QPointer<QObject> FWatchedHandle;
    qreal FRatio;
};
