#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

// The state of one download. The values are stored as a single byte so that the window's timer,
// the pause button and the worker can read and write it without a lock.
enum TTaskStatus : std::uint8_t {
    tsReady = 0,
    tsError = 1,
    tsLoad = 2, // finished
    tsLoading = 3,
    tsStoped = 4, // stopped by the user
};

// One file to download. The link and the target are fixed when the task is made; the worker thread
// writes the figures while the window's timer reads them, so those are atomics, and the few texts
// and times the worker fills sit behind a mutex. Tasks are shared (std::shared_ptr) between the
// window and the worker, which may outlive the window.
struct TTask {
    QString LinkToFile;
    QString FileName;
    QString Directory; // ends with "/"
    // Sizes are 64-bit: audio files over 2 GiB exist and a 32-bit count would wrap.
    std::atomic<qint64> TotalSize{0}; // negative when the server reports none
    std::atomic<qint64> LoadSize{0};  // bytes in the file so far
    std::atomic<qint64> Speed{0};     // bytes per second
    std::atomic<TTaskStatus> Status{tsReady};
    // Set when this task created its file where none was: only such a file may be deleted on cancel.
    std::atomic<bool> StartedFromNothing{false};

    QString Path() const { return Directory + FileName; }

    void SetErrorText(const QString& text);
    QString ErrorText() const;
    void SetLastModified(const QDateTime& when);
    QDateTime LastModified() const;
    void SetTimeBegin(const QDateTime& when);
    QDateTime TimeBegin() const;
    // Ends the transfer's clock: TimeEnd = when, TimeTotal = its distance from TimeBegin in ms.
    void SetTimeEnd(const QDateTime& when);
    QDateTime TimeEnd() const;
    qint64 TimeTotalMs() const;

private:
    mutable std::mutex mutex_;
    QString errorText_;
    QDateTime lastModified_;
    QDateTime timeBegin_;
    QDateTime timeEnd_;
    qint64 timeTotalMs_ = 0;
};
