/*
 * Switches the main window between its normal and mini form as the pointer leaves and returns.
 * Leaving starts the single-shot delay, whose timeout asks for the mini form; in the mini form,
 * the first move right of the time label asks for the normal form again. The watch timer checks
 * the pointer, pinning and the busy probe on each tick, and stops itself once there is nothing
 * left to see.
 */
#include "ui/main/auto_minimizer.h"

AutoMinimizer::AutoMinimizer(Probe probe, QObject* parent) : QObject(parent), probe_(std::move(probe)) {
    // The delay defaults to 1.5 s until SetDelay changes it.
    timer1_.setSingleShot(true);
    timer1_.setInterval(1500);
    timer2_.setInterval(kWatchIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &AutoMinimizer::DelayElapsed);
    connect(&timer2_, &QTimer::timeout, this, &AutoMinimizer::Watch);
}

void AutoMinimizer::SetEnabled(bool on) {
    enabled_ = on;
    if (on) {
        timer2_.start();
    } else {
        timer1_.stop();
        timer2_.stop();
        // Switching off in the mini form asks for the normal form at once.
        if (frmMode_ == TFrmMode::fmMini) {
            frmMode_ = TFrmMode::fmNormal;
            emit FormChangeRequested(TFrmMode::fmNormal);
        }
    }
}

void AutoMinimizer::SetPinned(bool on) {
    pinned_ = on;
    Rewatch();
}

void AutoMinimizer::Rewatch() {
    if (enabled_ && !pinned_ && !timer2_.isActive())
        timer2_.start();
}

void AutoMinimizer::Watch() {
    if (probe_.watchTick)
        probe_.watchTick();
    if (pinned_) {
        // Nothing changes form until unpinned, which looks again.
        timer2_.stop();
        return;
    }
    // While something is held, the watch keeps ticking but changes nothing.
    if (probe_.busy && probe_.busy())
        return;
    if (probe_.pointerInside && !probe_.pointerInside()) {
        msInFrm_ = false;
        // Started once: restarting it every tick would put the shrink off for ever.
        if (frmMode_ == TFrmMode::fmNormal && !timer1_.isActive())
            timer1_.start();
        // Out and nothing held: only the pointer's return (an enter event) can change anything.
        timer2_.stop();
    }
}

void AutoMinimizer::DelayElapsed() {
    // A timeout that arrives after pinning or switching off changes nothing.
    if (pinned_ || !enabled_)
        return;
    frmMode_ = TFrmMode::fmMini;
    emit FormChangeRequested(TFrmMode::fmMini);
}

void AutoMinimizer::PointerMoved(int x, int label3MiniLeft) {
    // msInFrm_ lets only the first qualifying move after a shrink grow the window again.
    if (frmMode_ != TFrmMode::fmMini || msInFrm_ || !enabled_ || pinned_)
        return;
    // Moves at or left of the label's left edge do not count.
    if (x <= label3MiniLeft)
        return;
    msInFrm_ = true;
    frmMode_ = TFrmMode::fmNormal;
    emit FormChangeRequested(TFrmMode::fmNormal);
}
