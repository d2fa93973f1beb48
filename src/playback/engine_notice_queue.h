#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TThreadWakeup;

// Carries the engine thread's notices (the channel ended, the channel opened ahead took over) to the
// thread that built the queue, in the order they fired, each with the track serial read then. The
// hand-over is a locked list and an eventfd wake, never a closure inside Qt's queue, so race checkers
// see every byte that crosses.
class TEngineNoticeQueue {
public:
    enum class Kind { End, Switch };
    using Handler = std::function<void(Kind kind, quint64 serial)>;

    explicit TEngineNoticeQueue(Handler handler);
    ~TEngineNoticeQueue();
    TEngineNoticeQueue(const TEngineNoticeQueue&) = delete;
    TEngineNoticeQueue& operator=(const TEngineNoticeQueue&) = delete;

    void Post(Kind kind, quint64 serial); // any thread

private:
    void Deliver();

    Handler handler_;
    std::mutex mutex_;
    std::vector<std::pair<Kind, quint64>> pending_;
    std::unique_ptr<TThreadWakeup> wakeup_;
};
