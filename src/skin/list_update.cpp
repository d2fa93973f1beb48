/*
 * Runs the nested busy window. The first ShowBusy disables the registered windows and starts a
 * precise single-shot delay. Appear then shows the shaped animation only if the work is still busy
 * and not suspended. A 100 ms timer steps the frames. Suspend and Resume give the windows back
 * around a question, and CloseBusy at the outermost level undoes everything. TBusyScope and
 * TBusyPause pair these calls with a scope through a QPointer, so a destroyed window is skipped.
 */
#include "skin/list_update.h"

#include "core/widgets/picture.h"
#include "skin/busy_animation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

TList_Update::TList_Update(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("List_Update"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(160.0 / 255.0);
    // A first size only; Appear sizes the window to the actual frame.
    setFixedSize(BusyFrameWidth, BusyFrameHeight);
    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, this, &TList_Update::NextFrame);
    FShowDelay.setSingleShot(true);
    // A coarse timer may fire up to 5% early: short work would flash the window after all.
    FShowDelay.setTimerType(Qt::PreciseTimer);
    connect(&FShowDelay, &QTimer::timeout, this, &TList_Update::Appear);
    // The place at construction is the designed place until CentreOnScreen records a new one.
    FDesignPlace = pos();
}

void TList_Update::RegisterWindow(QWidget* window) {
    if (window && !FWindows.contains(window))
        FWindows.append(window);
}

void TList_Update::ShowBusy() {
    // Only the first call of a nest, from depth 0 to 1, starts anything.
    if (FDepth++ > 0)
        return;
    DisableWindows();
    // The start time lets Resume count the time already spent.
    FBusySince.start();
    FShowDelay.start(ShowDelayMs);
}

void TList_Update::Appear() {
    // A delay that fires after the work closed or during a question shows nothing.
    if (FDepth == 0 || FSuspended > 0)
        return;
    FFrame = 1;
    FImage = BusyFrame(FFrame);
    setFixedSize(FImage.size());
    // The mask comes from the first frame only; NextFrame keeps it for later frames.
    setMask(RegionFromBitmap(FImage, FImage.pixel(0, 0)));
    FTimer.start();
    show(); // stays above the others by its window flags
}

void TList_Update::CloseBusy() {
    if (FDepth == 0)
        return;
    // Inner closes only count down; the outermost one restores the windows.
    if (--FDepth > 0)
        return;
    EnableWindows();
    // Pending suspends are dropped so they cannot hold back the next busy run.
    FSuspended = 0;
    FShowDelay.stop();
    FTimer.stop();
    FFirstShow = false;
    hide();
}

void TList_Update::DisableWindows() {
    // Only windows we disabled are enabled again, so a window disabled for another reason stays so.
    FDisabled.clear();
    for (const QPointer<QWidget>& window : FWindows) {
        if (window && window->isEnabled()) {
            window->setEnabled(false);
            FDisabled.append(window);
        }
    }
}

void TList_Update::EnableWindows() {
    for (const QPointer<QWidget>& window : FDisabled) {
        if (window)
            window->setEnabled(true);
    }
    FDisabled.clear();
}

void TList_Update::Suspend() {
    // Outside busy work this does nothing. Nested pauses only count, and the first one does the
    // work.
    if (FDepth == 0 || FSuspended++ > 0)
        return;
    EnableWindows();
    FShowDelay.stop();
    FTimer.stop();
    hide();
}

void TList_Update::Resume() {
    // Example: with two pauses open, the first Resume counts down to 1 and returns; only the last
    // one disables the windows again.
    if (FDepth == 0 || FSuspended == 0 || --FSuspended > 0)
        return;
    DisableWindows();
    // Time spent on the question counts too: work that was long before it shows again at once.
    FShowDelay.start(static_cast<int>(std::max<qint64>(0, ShowDelayMs - FBusySince.elapsed())));
}

void TList_Update::CentreOnScreen() {
    // The place is remembered before moving, so RestorePlace returns to it.
    FDesignPlace = pos();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TList_Update::RestorePlace() {
    move(FDesignPlace);
}

void TList_Update::NextFrame() {
    // Frames run from 1 to BusyFrameCount, and the last one wraps back to 1.
    FFrame = FFrame % BusyFrameCount + 1;
    FImage = BusyFrame(FFrame);
    update();
}

void TList_Update::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FImage.isNull())
        painter.drawImage(0, 0, FImage);
}

// QPointer turns to null if the busy window is destroyed first, so the destructor then does
// nothing.
TBusyScope::TBusyScope(TList_Update* window) : FWindow(window) {
    if (FWindow)
        FWindow->ShowBusy();
}

TBusyScope::~TBusyScope() {
    if (FWindow)
        FWindow->CloseBusy();
}

// Same pairing as TBusyScope, for Suspend and Resume.
TBusyPause::TBusyPause(TList_Update* window) : FWindow(window) {
    if (FWindow)
        FWindow->Suspend();
}

TBusyPause::~TBusyPause() {
    if (FWindow)
        FWindow->Resume();
}
