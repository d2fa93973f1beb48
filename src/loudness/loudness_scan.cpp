/*
 * Measures a list of audio files on a pool of threads and turns the measurements into a
 * ScanReport, then optionally writes ReplayGain tags. Run works in three phases that must stay in
 * this order: measure every file in parallel, group measured files into albums and compute each
 * album's loudness from the kept meter states, then write tags one file after another. The
 * per-file meter states live in a vector parallel to report.files and are released before writing
 * starts. A cancel seen during measuring returns before any tag is written.
 */
#include "loudness/loudness_scan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <ebur128.h>

#include "lorvane/file/replay_gain_write.h"
#include "loudness/track_meter.h"

namespace loudness {
namespace {

// Runs job(i) for i in [0, count) on up to threads threads, each taking the next index in turn.
template <class Job> void RunPool(std::size_t count, unsigned threads, Job&& job) {
    // With no jobs no thread is started; otherwise threads must be at least 1, which Run
    // guarantees, or extra would wrap around.
    if (count == 0)
        return;
    // Shared counter: fetch_add hands each index to exactly one worker, so a slow file never holds
    // up the rest of the queue.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;)
            job(i);
    };
    // The calling thread is one of the workers, so for threads = 4 and count = 10 only 3 extra
    // threads start; for count = 2 only 1.
    const unsigned extra = static_cast<unsigned>(std::min<std::size_t>(threads, count)) - 1;
    std::vector<std::jthread> pool;
    pool.reserve(extra);
    for (unsigned t = 0; t < extra; ++t)
        pool.emplace_back(worker);
    // The jthreads join when pool is destroyed at return, so RunPool returns only after every job
    // has finished.
    worker();
}

// The key used to group album files; an absolute path makes "a/x.flac" and the same file given by
// its full path share a folder. If absolute fails, the path's own parent is used as given.
std::string FolderOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    return (error ? std::filesystem::path(path) : full).parent_path().string();
}

// Both a file that could not be read for tagging and a failed save are reported as WriteFailed;
// error carries the detail.
FileOutcome OutcomeOf(lorvane::ReplayGainWriteStatus status) {
    switch (status) {
    case lorvane::ReplayGainWriteStatus::Written:
        return FileOutcome::Written;
    case lorvane::ReplayGainWriteStatus::NoTagForFormat:
        return FileOutcome::NoTagForFormat;
    case lorvane::ReplayGainWriteStatus::Unreadable:
    case lorvane::ReplayGainWriteStatus::SaveFailed:
        break;
    }
    return FileOutcome::WriteFailed;
}

} // namespace

// Silent, NoTagForFormat, MeasureFailed and WriteFailed all count as failures; only Written and
// Cancelled do not.
std::size_t ScanReport::Failed() const {
    return static_cast<std::size_t>(std::count_if(files.begin(), files.end(), [](const FileLoudness& f) {
        return f.outcome != FileOutcome::Written && f.outcome != FileOutcome::Cancelled;
    }));
}

ScanReport LoudnessScanner::Run(const std::vector<std::string>& paths, const Progress& progress,
                                const CancelCheck& cancelled) const {
    ScanReport report;
    report.files.resize(paths.size());
    std::vector<TrackMeasurement> measured(paths.size());
    // threads = 0 asks for one per core; hardware_concurrency may answer 0, hence the floor of 1.
    const unsigned threads =
        options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());

    std::mutex progressLock;
    std::size_t done = 0;
    RunPool(paths.size(), threads, [&](std::size_t i) {
        FileLoudness& file = report.files[i];
        file.path = paths[i];
        // A file skipped here keeps the default outcome Cancelled and measured = false.
        if (cancelled())
            return;
        measured[i] = MeasureTrack(paths[i], cancelled);
        const TrackMeasurement& m = measured[i];
        file.album = m.album;
        // Checked before m.ok, so a measurement cut short by cancel is reported as Cancelled
        // rather than as a measure failure.
        if (cancelled()) {
            file.outcome = FileOutcome::Cancelled;
        } else if (!m.ok) {
            file.outcome = FileOutcome::MeasureFailed;
            file.error = m.error;
        } else if (!std::isfinite(m.integratedLufs)) {
            file.outcome = FileOutcome::Silent;
            file.error = "silent: nothing to measure";
        } else {
            file.measured = true;
            file.integratedLufs = m.integratedLufs;
            file.truePeak = m.truePeak;
            file.outcome = FileOutcome::Written;
        }
        // done and the progress callback are serialised, so progress sees 1, 2, ... total in
        // order, one call at a time.
        std::lock_guard lock(progressLock);
        ++done;
        if (progress)
            progress(done, paths.size());
    });
    // Every outcome except MeasureFailed is overwritten, including Silent and Written, since no
    // tag has been written yet.
    if (cancelled()) {
        report.cancelled = true;
        for (FileLoudness& file : report.files)
            if (file.outcome != FileOutcome::MeasureFailed)
                file.outcome = FileOutcome::Cancelled;
        return report;
    }

    // Albums: measured files of one folder sharing an album tag, in the order first met.
    std::map<std::pair<std::string, std::string>, std::size_t> albumOf;
    for (std::size_t i = 0; i < report.files.size(); ++i) {
        FileLoudness& file = report.files[i];
        if (!file.measured || file.album.empty())
            continue;
        const auto key = std::make_pair(FolderOf(file.path), file.album);
        auto [at, added] = albumOf.try_emplace(key, report.albums.size());
        if (added)
            report.albums.push_back({key.first, key.second, {}, 0, 0});
        report.albums[at->second].files.push_back(i);
        file.albumIndex = at->second;
    }
    // The album peak is the largest track peak, and the album loudness is computed over the pooled
    // meter states as one programme rather than as an average of track figures.
    for (AlbumLoudness& album : report.albums) {
        std::vector<ebur128_state*> states;
        for (std::size_t i : album.files) {
            states.push_back(measured[i].state.get());
            album.truePeak = std::max(album.truePeak, report.files[i].truePeak);
        }
        ebur128_loudness_global_multiple(states.data(), states.size(), &album.integratedLufs);
    }
    // Frees every meter state; the albums no longer need them.
    measured.clear();

    if (!options_.writeTags)
        return report;
    for (FileLoudness& file : report.files) {
        if (!file.measured)
            continue;
        // Cancel is checked between writes: files already tagged keep Written, the rest become
        // Cancelled.
        if (cancelled()) {
            file.outcome = FileOutcome::Cancelled;
            report.cancelled = true;
            continue;
        }
        lorvane::ReplayGainValues values;
        values.trackGainDb = file.GainDb();
        values.trackPeak = file.truePeak;
        if (file.albumIndex) {
            values.albumGainDb = report.albums[*file.albumIndex].GainDb();
            values.albumPeak = report.albums[*file.albumIndex].truePeak;
        }
        const lorvane::ReplayGainWriteResult written = lorvane::WriteReplayGain(file.path, values);
        file.outcome = OutcomeOf(written.status);
        // The outcome is replaced, so with writing on Written now means the tags were saved.
        file.error = written.detail;
    }
    return report;
}

} // namespace loudness
