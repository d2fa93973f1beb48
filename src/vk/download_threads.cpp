/*
 * Keeps every worker thread, keyed by its task's address, so several workers of one task can be
 * told apart. Start waits for any earlier worker of the same task and joins finished ones, then
 * runs RunTask on a new thread holding its own shared_ptr to the task. Each thread sets a shared
 * done flag when RunTask returns. Wait and ReapFinished move threads out of the map under the
 * mutex and join them after releasing it, so a long join never blocks the other calls.
 */
#include "vk/download_threads.h"

#include <vector>

TDownloadThreads::TDownloadThreads(TTransferOptions options) : options_(std::move(options)) {}

TDownloadThreads::~TDownloadThreads() {
    // The map is emptied under the lock and handled outside it. Every worker is told to stop
    // before any is joined, so the workers wind down together rather than one after another.
    std::multimap<const TTask*, Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    // The transfer sees the stop at its next progress report, at least once a second.
    for (auto& [key, worker] : workers) {
        TTaskStatus current = worker.task->Status;
        while ((current == tsLoading || current == tsReady) &&
               !worker.task->Status.compare_exchange_weak(current, tsStoped)) {
        }
    }
    for (auto& [key, worker] : workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
}

void TDownloadThreads::Start(const std::shared_ptr<TTask>& task) {
    if (!task)
        return;
    Wait(task.get());
    ReapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    Worker worker{task, {}, done};
    // The options are copied into the thread, so a worker does not read this object's members.
    worker.thread = std::thread([task, done, options = options_] {
        RunTask(*task, options);
        *done = true;
    });
    std::lock_guard lock(mutex_);
    // The thread is registered after it starts and may already be done. A later ReapFinished then
    // joins it.
    workers_.emplace(task.get(), std::move(worker));
}

void TDownloadThreads::Wait(const TTask* task) {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        auto [first, last] = workers_.equal_range(task);
        for (auto it = first; it != last; ++it)
            threads.push_back(std::move(it->second.thread));
        workers_.erase(first, last);
    }
    for (std::thread& thread : threads) {
        if (thread.joinable())
            thread.join();
    }
}

bool TDownloadThreads::Running(const TTask* task) const {
    std::lock_guard lock(mutex_);
    auto [first, last] = workers_.equal_range(task);
    for (auto it = first; it != last; ++it) {
        // True while any worker of this task has not yet returned from RunTask.
        if (!*it->second.done)
            return true;
    }
    return false;
}

void TDownloadThreads::ReapFinished() {
    std::vector<std::thread> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (*it->second.done) {
                finished.push_back(std::move(it->second.thread));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // These threads have already returned from their function, so the joins end quickly.
    for (std::thread& thread : finished)
        thread.join();
}
