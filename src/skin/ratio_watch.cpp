#include "skin/ratio_watch.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TRatioWatch::TRatioWatch(QWidget& window, std::function<void()> changed)
    : QObject(&window), FWindow(window), FChanged(std::move(changed)), FRatio(window.devicePixelRatioF()) {
    window.installEventFilter(this);
    Attach();
}

bool TRatioWatch::eventFilter(QObject* watched, QEvent* event) {
    // The native window exists only from the first show (or an explicit create) on.
    if (watched == &FWindow && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange))
        Attach();
    return QObject::eventFilter(watched, event);
}

void TRatioWatch::Attach() {
    QWindow* handle = FWindow.windowHandle();
    if (!handle || handle == FWatchedHandle.data())
        return;
    FWatchedHandle = handle;
    connect(handle, &QWindow::screenChanged, this, &TRatioWatch::ScreenChanged);
    // A window first shown on another screen than the one its art was chosen for.
    ScreenChanged(handle->screen());
}

void TRatioWatch::ScreenChanged(QScreen* screen) {
    const qreal ratio = screen ? screen->devicePixelRatio() : FWindow.devicePixelRatioF();
    if (qFuzzyCompare(ratio, FRatio))
        return;
    FRatio = ratio;
    if (FChanged)
        FChanged();
}
