#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Runs VK requests on a thread of its own, one after another in the order they were asked for, and
// hands each result to the interface thread. A request may wait for the component's time-out; the
// interface thread never does.
class TVkWorker {
public:
    // Results are delivered on receiver's thread while receiver lives; afterwards they are dropped.
    // cancel ends the calls in flight (Netvora's CancelCalls); without it the worker's end waits for
    // the running request.
    explicit TVkWorker(QObject* receiver, std::function<void()> cancel = {});
    // Drops the requests not yet started and ends the running one through cancel.
    ~TVkWorker();
    TVkWorker(const TVkWorker&) = delete;
    TVkWorker& operator=(const TVkWorker&) = delete;

    // work() runs on the worker thread; done(result) then runs on the receiver's thread. work must
    // touch nothing that the interface thread owns.
    template <class Work, class Done> void Run(Work work, Done done) {
        Post([work = std::move(work), done = std::move(done)]() mutable -> std::function<void()> {
            auto result = std::make_shared<decltype(work())>(work());
            return [done, result]() mutable { done(*result); };
        });
    }

    // Requests asked for and not yet delivered.
    int Pending() const;
    // Waits up to grace for every request asked for to have run (not for their delivery); true when
    // the worker went idle in time. For the exit, whose last requests should still go out.
    bool WaitIdle(std::chrono::milliseconds grace);

private:
    using Job = std::function<std::function<void()>()>;
    void Post(Job job);
    void Loop();

    QPointer<QObject> FReceiver;
    std::function<void()> FCancel;
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::deque<Job> FJobs;
    int FPending = 0; // interface thread only
    bool FRunning = false;
    bool FStop = false;
    std::thread FThread;
};
