#pragma once

#include "skin/frm_mode.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Shrinks the main window to its mini form a set time after the pointer leaves it and grows it back
// when the pointer returns over the mini form's time label. Timer1 is the delay, Timer2 the 100 ms
// pointer watch. The watch runs only while there is something to see: from the moment the pointer
// enters (or the window is shown, hidden or unpinned) until a tick finds the pointer outside and
// nothing held; a window left alone costs no wake-ups.
class AutoMinimizer : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchIntervalMs = 100;

    struct Probe {
        std::function<bool()> pointerInside; // over the window's client area
        std::function<bool()> busy;          // a drag runs, a bar or the running string is held
        std::function<void()> watchTick;     // runs first on every watch tick (the working-set trim)
    };

    explicit AutoMinimizer(Probe probe, QObject* parent = nullptr);

    // Switching off in the mini form returns to the normal form.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    void SetDelay(int milliseconds) { timer1_.setInterval(qMax(0, milliseconds)); }
    void SetPinned(bool on);
    bool Pinned() const { return pinned_; }
    TFrmMode FrmMode() const { return frmMode_; }
    // A skin load or an explicit change; no signal.
    void SetFrmMode(TFrmMode mode) { frmMode_ = mode; }
    bool DelayRunning() const { return timer1_.isActive(); }
    bool Watching() const { return timer2_.isActive(); }

    void PointerEntered() {
        if (enabled_)
            timer1_.stop();
        Rewatch();
    }
    // The pointer left, or the window was shown or hidden: the next watch tick looks again.
    void Rewatch();
    // A pointer move over the window in window coordinates; label3MiniLeft is where the skin puts
    // the long time label in the mini form.
    void PointerMoved(int x, int label3MiniLeft);
    void Watch();

signals:
    void FormChangeRequested(TFrmMode mode);

private:
    void DelayElapsed();

    Probe probe_;
    QTimer timer1_;
    QTimer timer2_;
    bool enabled_ = false;
    bool pinned_ = false;
    bool msInFrm_ = true;
    TFrmMode frmMode_ = TFrmMode::fmNormal;
};
