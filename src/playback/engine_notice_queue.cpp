/*
 * Queues engine notices under a mutex and runs the handler for them on the thread the wakeup
 * delivers to, in posting order.
 */
#include "playback/engine_notice_queue.h"

#include "core/thread_wakeup.h"

TEngineNoticeQueue::TEngineNoticeQueue(Handler handler)
    : handler_(std::move(handler)), wakeup_(std::make_unique<TThreadWakeup>([this] { Deliver(); })) {}

TEngineNoticeQueue::~TEngineNoticeQueue() = default;

void TEngineNoticeQueue::Post(Kind kind, quint64 serial) {
    {
        std::lock_guard lock(mutex_);
        pending_.emplace_back(kind, serial);
    }
    wakeup_->Wake();
}

void TEngineNoticeQueue::Deliver() {
    std::vector<std::pair<Kind, quint64>> notices;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets handlers run unlocked, so a handler may post again; such
        // posts wait for the next wake.
        notices.swap(pending_);
    }
    for (const auto& [kind, serial] : notices)
        handler_(kind, serial);
}
