/*
 * Runs queued jobs one at a time on a private thread and posts each job's delivery function to the
 * receiver's thread. FMutex guards the queue and the running and stop flags. FWake wakes the loop
 * for new jobs or a stop, and FIdle signals that a job ended. FPending counts jobs posted but not
 * yet delivered and is touched only on the interface thread.
 */
#include "vk/vk_worker.h"

#include <QMetaObject>

// FThread is declared last, so every other member is initialised before Loop starts.
TVkWorker::TVkWorker(QObject* receiver, std::function<void()> cancel)
    : FReceiver(receiver), FCancel(std::move(cancel)), FThread([this] { Loop(); }) {}

TVkWorker::~TVkWorker() {
    {
        std::unique_lock lock(FMutex);
        FStop = true;
        FJobs.clear();
        // A request may make several calls one after another: each is cancelled until it ends.
        while (FRunning && FCancel) {
            lock.unlock();
            FCancel();
            lock.lock();
            FIdle.wait_for(lock, std::chrono::milliseconds(20), [this] { return !FRunning; });
        }
    }
    FWake.notify_all();
    FThread.join();
}

int TVkWorker::Pending() const {
    return FPending;
}

bool TVkWorker::WaitIdle(std::chrono::milliseconds grace) {
    std::unique_lock lock(FMutex);
    return FIdle.wait_for(lock, grace, [this] { return !FRunning && FJobs.empty(); });
}

void TVkWorker::Post(Job job) {
    ++FPending;
    {
        std::lock_guard lock(FMutex);
        FJobs.push_back(std::move(job));
    }
    FWake.notify_one();
}

void TVkWorker::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FStop || !FJobs.empty(); });
            // Checked before taking a job, so jobs still queued at stop never run.
            if (FStop)
                return;
            job = std::move(FJobs.front());
            FJobs.pop_front();
            FRunning = true;
        }
        std::function<void()> deliver = job();
        {
            std::lock_guard lock(FMutex);
            // Cleared and signalled before delivery, so WaitIdle and the destructor see the job as
            // ended even if its result is never delivered.
            FRunning = false;
        }
        FIdle.notify_all();
        QObject* receiver = FReceiver.data();
        // A destroyed receiver drops the result without delivering it.
        if (!receiver)
            continue;
        // Queued to the receiver: if it goes before the event is handled, Qt drops the event.
        QMetaObject::invokeMethod(
            receiver,
            [this, deliver = std::move(deliver)]() mutable {
                // Counted down on the receiver's thread just before the result is handed over,
                // matching the count-up in Post.
                --FPending;
                deliver();
            },
            Qt::QueuedConnection);
    }
}
