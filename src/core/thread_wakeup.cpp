#include "core/thread_wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

TThreadWakeup::TThreadWakeup(std::function<void()> woken, QObject* parent)
    : QObject(parent), woken_(std::move(woken)) {
    fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TThreadWakeup::Drain);
}

TThreadWakeup::~TThreadWakeup() {
    notifier_.reset();
    if (fd_ >= 0)
        close(fd_);
}

void TThreadWakeup::Wake() {
    if (fd_ >= 0) {
        const std::uint64_t one = 1;
        // EAGAIN: the counter is full, so a wake is pending anyway.
        while (write(fd_, &one, sizeof one) < 0) {
            if (errno != EINTR)
                return;
        }
        return;
    }
    // Out of descriptors when this was made: Qt's queue still carries the wake.
    QMetaObject::invokeMethod(this, &TThreadWakeup::Drain, Qt::QueuedConnection);
}

void TThreadWakeup::Drain() {
    if (fd_ >= 0) {
        std::uint64_t count = 0;
        while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
    if (woken_)
        woken_();
}
