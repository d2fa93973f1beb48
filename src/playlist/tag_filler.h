#pragma once

#include "core/thread_wakeup.h"
#include "playlist/engine_records.h"
#include "playlist/track_data.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class TPlayListModel;
class TPlaylistSession;

// Fills the names, lengths and bit rates of newly added local tracks in the background, as their
// first open would, so the list shows them without each track being played once.
//
// One worker thread reads the files; the results come back to the interface thread in batches and
// are written into the record they were read for, found by identity, never by row: the list may be
// sorted, cleared, replaced or shortened meanwhile. A record that is gone, points at another file by
// now or was filled by an open in the meantime is left alone. The rows on screen go first.
class TTagFiller : public QObject {
    Q_OBJECT
public:
    // Figures and display name of one local file; nullopt when it cannot be played. Runs on the
    // worker; stop is set when the filler ends, so a slow read may give up early.
    using Reader =
        std::function<std::optional<TBaseInfo>(const QString& file, const std::atomic<bool>& stop)>;
    // Whether names come from the tags (ReadFromTeg), asked when results are written.
    using NameFromTags = std::function<bool()>;

    TTagFiller(TPlayListModel& model, Reader reader, NameFromTags nameFromTags, QObject* parent = nullptr);
    ~TTagFiller() override; // Stop()
    TTagFiller(const TTagFiller&) = delete;
    TTagFiller& operator=(const TTagFiller&) = delete;

    // Follows session: tracks it adds are queued, a cleared list drops the queue, and filled
    // figures refresh its views.
    void Attach(TPlaylistSession& session);

    // Queues every record of the list that still waits for its figures and is not queued yet. A
    // long list is gone through a slice per event-loop turn, so the windows keep answering.
    void QueueNew();
    // Rows first .. first + count - 1 are on screen: their records jump the queue.
    void SetVisibleRows(int first, int count);
    // The list was emptied or replaced: the queue and the results on their way are dropped.
    void Reset();
    // Ends the worker and waits for it; nothing is written afterwards.
    void Stop();

    // Records queued or being read whose results have not come back yet.
    int Outstanding() const { return FOutstanding; }
    // Records are being queued, read or written back.
    bool Busy() const { return FOutstanding > 0 || FScanRow >= 0; }
    // Most rows taken from the view at once (a tall window on a huge list).
    static constexpr int kMaxVisibleRows = 256;

signals:
    // Records got their figures; raised at most every few frames, not once per record.
    void Filled();
    // Nothing is left to queue, read or write back.
    void Idle();

private:
    struct Job {
        PTrackData item = nullptr;
        QString file;
        std::uint64_t ticket = 0;
        int row = 0; // where the record was when queued: the first place to look for it
    };
    struct Result {
        PTrackData item = nullptr;
        QString file;
        std::uint64_t ticket = 0;
        int row = 0;
        std::optional<TBaseInfo> info;
    };
    struct Batch {
        std::vector<Result> results;
        std::uint64_t generation = 0;
    };
    struct Known {
        QString file;
        std::uint64_t ticket = 0;
    };

    void ScanSlice();
    void Run();
    bool TakeJob(std::deque<Job>& queue, Job& job);
    void Post(std::vector<Result>& batch, std::uint64_t generation);
    void Apply(const std::vector<Result>& batch, std::uint64_t generation);
    void QueueVisible();
    void ApplyDone();

    TPlayListModel& FModel;
    const Reader FReader;
    const NameFromTags FNameFromTags;

    // Interface thread only.
    std::unordered_map<const TTrackData*, Known> FKnown;
    std::uint64_t FNextTicket = 1;
    int FOutstanding = 0;
    int FScanRow = -1; // next row of a scan in progress, -1 when none runs
    QTimer FScan;
    int FVisibleFirst = 0;
    int FVisibleCount = 0;
    QTimer FRepaint;
    TThreadWakeup FWakeInterface{[this] { ApplyDone(); }};

    // Shared with the worker, under FMutex.
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<Job> FQueue;
    std::deque<Job> FUrgent;
    // Records queued and not taken yet, by their ticket: a record queued twice (urgent and normal)
    // is read once.
    std::unordered_map<const TTrackData*, std::uint64_t> FWaiting;
    std::uint64_t FGeneration = 0;
    // Batches read and not written back yet.
    std::vector<Batch> FDone;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
