#pragma once

#include "vk/download_transfer.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The worker threads of all download windows. A task's thread holds its own share of the task, so
// a window may close while its transfer still runs; the threads are stopped and joined when this
// object goes (at the end of the program).
class TDownloadThreads {
public:
    explicit TDownloadThreads(TTransferOptions options = {});
    ~TDownloadThreads();
    TDownloadThreads(const TDownloadThreads&) = delete;
    TDownloadThreads& operator=(const TDownloadThreads&) = delete;

    // Starts a worker for task; a worker of the same task still running is waited for first.
    void Start(const std::shared_ptr<TTask>& task);
    // Waits until the worker of task (if any) has let go of it.
    void Wait(const TTask* task);
    bool Running(const TTask* task) const;

private:
    struct Worker {
        std::shared_ptr<TTask> task;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void ReapFinished();

    TTransferOptions options_;
    mutable std::mutex mutex_;
    std::multimap<const TTask*, Worker> workers_;
};
