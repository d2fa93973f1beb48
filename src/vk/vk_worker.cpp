#include "vk/vk_worker.h"

#include <QMetaObject>

TVkWorker::TVkWorker(QObject* receiver) : FReceiver(receiver), FThread([this] { Loop(); }) {}

TVkWorker::~TVkWorker() {
    {
        std::lock_guard lock(FMutex);
        FStop = true;
        FJobs.clear();
    }
    FWake.notify_all();
    FThread.join();
}

int TVkWorker::Pending() const {
    return FPending;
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
            if (FStop)
                return;
            job = std::move(FJobs.front());
            FJobs.pop_front();
        }
        std::function<void()> deliver = job();
        QObject* receiver = FReceiver.data();
        if (!receiver)
            continue;
        // Queued to the receiver: if it goes before the event is handled, Qt drops the event.
        QMetaObject::invokeMethod(
            receiver,
            [this, deliver = std::move(deliver)]() mutable {
                --FPending;
                deliver();
            },
            Qt::QueuedConnection);
    }
}
