#include "playlist/tag_filler.h"

#include "playlist/opened_figures.h"
#include "playlist/playlist_session.h"
#include "playlist/track_list_model.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace {

// A batch goes to the interface thread when it is this big or this old: big enough that the
// interface thread is not woken per file, small enough that rows fill while the user looks.
constexpr std::size_t kBatchSize = 200;
constexpr auto kBatchAge = std::chrono::milliseconds(40);
// Views repaint at most this often while records fill.
constexpr int kRepaintMs = 100;
// Rows looked at per event-loop turn when new records are queued (well under a millisecond).
constexpr int kScanSlice = 1000;

} // namespace

TTagFiller::TTagFiller(TPlayListModel& model, Reader reader, NameFromTags nameFromTags, QObject* parent)
    : QObject(parent), FModel(model), FReader(std::move(reader)), FNameFromTags(std::move(nameFromTags)) {
    FRepaint.setSingleShot(true);
    FRepaint.setInterval(kRepaintMs);
    connect(&FRepaint, &QTimer::timeout, this, &TTagFiller::Filled);
    FScan.setInterval(0);
    connect(&FScan, &QTimer::timeout, this, &TTagFiller::ScanSlice);
    FThread = std::thread([this] { Run(); });
}

TTagFiller::~TTagFiller() {
    Stop();
}

void TTagFiller::Attach(TPlaylistSession& session) {
    connect(&session, &TPlaylistSession::TracksAdded, this, &TTagFiller::QueueNew);
    connect(&session, &TPlaylistSession::ListCleared, this, &TTagFiller::Reset);
    connect(this, &TTagFiller::Filled, &session, &TPlaylistSession::Refresh);
}

void TTagFiller::Stop() {
    {
        std::lock_guard lock(FMutex);
        FStop = true;
        FQueue.clear();
        FUrgent.clear();
        FWaiting.clear();
        FDone.clear();
        ++FGeneration;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
    FRepaint.stop();
    FScan.stop();
    FScanRow = -1;
}

void TTagFiller::QueueNew() {
    if (FStop)
        return;
    // A scan in progress starts over: rows may have moved since it began.
    FScanRow = 0;
    ScanSlice();
    if (FScanRow >= 0)
        FScan.start();
}

void TTagFiller::ScanSlice() {
    if (FScanRow < 0 || FStop) {
        FScan.stop();
        return;
    }
    std::vector<Job> jobs;
    const int count = FModel.Count();
    const int end = std::min(count, FScanRow + kScanSlice);
    for (int index = FScanRow; index < end; ++index) {
        const PTrackData item = FModel.GetItem_(index);
        if (!item || !NeedsOpenedFigures(*item))
            continue;
        auto [known, added] = FKnown.try_emplace(item.get());
        // Known under this file: queued, being read, or unreadable. A reused record gets a new turn.
        if (!added && known->second.file == item->filename)
            continue;
        known->second = Known{item->filename, FNextTicket++};
        jobs.push_back(Job{item, item->filename, known->second.ticket, index});
    }
    FScanRow = end < count ? end : -1;
    if (FScanRow < 0)
        FScan.stop();
    if (!jobs.empty()) {
        int added = 0;
        {
            std::lock_guard lock(FMutex);
            for (Job& job : jobs) {
                // A record that now holds another file replaces its old job, which then never
                // comes back.
                if (FWaiting.insert_or_assign(job.item.get(), job.ticket).second)
                    ++added;
                FQueue.push_back(std::move(job));
            }
        }
        FOutstanding += added;
        FWake.notify_one();
    }
    if (FScanRow >= 0)
        return;
    QueueVisible();
    if (FOutstanding == 0)
        emit Idle();
}

void TTagFiller::SetVisibleRows(int first, int count) {
    FVisibleFirst = std::max(0, first);
    FVisibleCount = std::clamp(count, 0, kMaxVisibleRows);
    QueueVisible();
}

void TTagFiller::QueueVisible() {
    if (FStop || FOutstanding == 0)
        return;
    std::vector<Job> jobs;
    const int last = std::min(FModel.Count(), FVisibleFirst + FVisibleCount);
    for (int index = FVisibleFirst; index < last; ++index) {
        const PTrackData item = FModel.GetItem_(index);
        const auto known = FKnown.find(item.get());
        if (known != FKnown.end() && NeedsOpenedFigures(*item) && known->second.file == item->filename)
            jobs.push_back(Job{item, item->filename, known->second.ticket, index});
    }
    {
        std::lock_guard lock(FMutex);
        // The rows now on screen replace those that were: a fast scroll does not pile up old rows.
        FUrgent.clear();
        for (Job& job : jobs)
            FUrgent.push_back(std::move(job));
    }
    if (!jobs.empty())
        FWake.notify_one();
}

void TTagFiller::Reset() {
    {
        std::lock_guard lock(FMutex);
        FQueue.clear();
        FUrgent.clear();
        FWaiting.clear();
        FDone.clear();
        ++FGeneration;
    }
    FKnown.clear();
    FOutstanding = 0;
    FScan.stop();
    FScanRow = -1;
}

bool TTagFiller::TakeJob(std::deque<Job>& queue, Job& job) {
    while (!queue.empty()) {
        Job next = std::move(queue.front());
        queue.pop_front();
        const auto waiting = FWaiting.find(next.item.get());
        if (waiting == FWaiting.end() || waiting->second != next.ticket)
            continue; // taken from the other queue already
        FWaiting.erase(waiting);
        job = std::move(next);
        return true;
    }
    return false;
}

void TTagFiller::Run() {
    std::vector<Result> batch;
    std::uint64_t batchGeneration = 0;
    auto batchStart = std::chrono::steady_clock::now();
    while (true) {
        Job job;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(FMutex);
            if (!batch.empty() && FUrgent.empty() && FQueue.empty()) {
                // Nothing more to read: what was read goes out now.
                lock.unlock();
                Post(batch, batchGeneration);
                lock.lock();
            }
            FWake.wait(lock, [this] { return FStop || !FUrgent.empty() || !FQueue.empty(); });
            if (FStop)
                return;
            if (!TakeJob(FUrgent, job) && !TakeJob(FQueue, job))
                continue;
            generation = FGeneration;
        }
        if (!batch.empty() && generation != batchGeneration)
            batch.clear(); // the list was replaced: those results have no record any more
        if (batch.empty()) {
            batchGeneration = generation;
            batchStart = std::chrono::steady_clock::now();
        }
        std::optional<TBaseInfo> info = FReader ? FReader(job.file, FStop) : std::nullopt;
        if (FStop)
            return;
        batch.push_back(Result{job.item, std::move(job.file), job.ticket, job.row, std::move(info)});
        if (batch.size() >= kBatchSize || std::chrono::steady_clock::now() - batchStart >= kBatchAge)
            Post(batch, batchGeneration);
    }
}

void TTagFiller::Post(std::vector<Result>& batch, std::uint64_t generation) {
    bool wake = false;
    {
        std::lock_guard lock(FMutex);
        wake = FDone.empty();
        FDone.push_back(Batch{std::move(batch), generation});
    }
    batch.clear();
    // The results travel under our own lock; one wake drains every batch waiting.
    if (wake)
        FWakeInterface.Wake();
}

void TTagFiller::ApplyDone() {
    std::vector<Batch> done;
    {
        std::lock_guard lock(FMutex);
        done.swap(FDone);
    }
    for (const Batch& batch : done)
        Apply(batch.results, batch.generation);
}

void TTagFiller::Apply(const std::vector<Result>& batch, std::uint64_t generation) {
    {
        std::lock_guard lock(FMutex);
        if (generation != FGeneration || FStop)
            return;
    }
    FOutstanding = std::max(0, FOutstanding - static_cast<int>(batch.size()));
    // Records deleted since they were queued are left alone: only records still in the list are
    // touched. Most are still in the row they were queued from; the whole list is looked at
    // only when one is not.
    std::unordered_set<const TTrackData*> live;
    auto inList = [&](const Result& result) {
        if (FModel.GetItem_(result.row) == result.item)
            return true;
        if (live.empty()) {
            live.reserve(static_cast<std::size_t>(FModel.Count()));
            for (int index = 0, count = FModel.Count(); index < count; ++index)
                live.insert(FModel.GetItem_(index).get());
        }
        return live.contains(result.item.get());
    };
    const bool takeName = !FNameFromTags || FNameFromTags();
    bool filled = false;
    for (const Result& result : batch) {
        const auto known = FKnown.find(result.item.get());
        const bool latest = known != FKnown.end() && known->second.ticket == result.ticket;
        if (!inList(result)) {
            // Its address may come back with a new record, which must get its own turn.
            if (latest)
                FKnown.erase(known);
            continue;
        }
        TTrackData& item = *result.item;
        // Opened (and filled) by the player meanwhile, or the record now holds another file.
        if (!NeedsOpenedFigures(item) || item.filename != result.file)
            continue;
        // An unreadable file stays known, so it is not read again at every add.
        if (!result.info)
            continue;
        StoreOpenedFigures(item, *result.info, takeName);
        filled = true;
        if (latest)
            FKnown.erase(known);
    }
    if (filled && !FRepaint.isActive())
        FRepaint.start();
    if (FOutstanding == 0 && FScanRow < 0) {
        if (FRepaint.isActive()) {
            FRepaint.stop();
            emit Filled();
        }
        emit Idle();
    }
}
