#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

// Wakes the thread that owns it from any other thread, through an eventfd: the waking thread
// allocates nothing and hands nothing to Qt's event queue, so what it leaves for the owner travels
// only under the caller's own lock (where race checkers can see it). Wakes that come before the
// owner runs fold into one.
class TThreadWakeup : public QObject {
    Q_OBJECT
public:
    // woken runs on the owning thread's event loop after one or more Wake() calls.
    explicit TThreadWakeup(std::function<void()> woken, QObject* parent = nullptr);
    ~TThreadWakeup() override;
    TThreadWakeup(const TThreadWakeup&) = delete;
    TThreadWakeup& operator=(const TThreadWakeup&) = delete;

    // Any thread.
    void Wake();

private:
    void Drain();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> woken_;
};
