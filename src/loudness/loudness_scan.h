#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace loudness {

// The reference level of ReplayGain 2.0: gain = kReferenceLufs - integrated loudness.
inline constexpr double kReferenceLufs = -18.0;

enum class FileOutcome {
    Written,        // measured, and the tags written (or, without writing, measured)
    MeasureFailed,  // the file could not be decoded or measured
    Silent,         // nothing above the meter's absolute gate: there is no loudness to correct
    NoTagForFormat, // measured, but the format has no tag for the values
    WriteFailed,    // measured, but the save failed (the file keeps its old bytes)
    Cancelled,      // the scan was cancelled before the file was done
};

struct FileLoudness {
    std::string path;
    std::string album; // the album tag, empty when the file has none
    FileOutcome outcome = FileOutcome::Cancelled;
    std::string error; // for a failure: what went wrong, in English
    bool measured = false;
    double integratedLufs = 0;
    double truePeak = 0;                   // linear
    std::optional<std::size_t> albumIndex; // into ScanReport::albums
    double GainDb() const { return kReferenceLufs - integratedLufs; }
};

// Files of one folder with the same album tag, measured as one programme.
struct AlbumLoudness {
    std::string folder, album;
    std::vector<std::size_t> files; // indexes into ScanReport::files
    double integratedLufs = 0;
    double truePeak = 0;
    double GainDb() const { return kReferenceLufs - integratedLufs; }
};

struct ScanReport {
    std::vector<FileLoudness> files; // in the order they were given
    std::vector<AlbumLoudness> albums;
    bool cancelled = false;
    std::size_t Failed() const;
};

struct ScanOptions {
    bool writeTags = true;
    // Measuring threads; 0 means one per core.
    unsigned threads = 0;
};

// Measures files by EBU R128 on a pool of threads and writes the results as ReplayGain 2.0 tags:
// track gain and peak for every file, album gain and peak for the files that share a folder and
// an album tag (a file without an album tag gets no album values). Tags are written only once
// every file is measured, so a cancelled scan writes nothing it had not finished; a file that
// fails is reported and the others go on.
class LoudnessScanner {
public:
    // Called after each measured file with the number done and the total, from the measuring
    // threads, one call at a time.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    explicit LoudnessScanner(ScanOptions options = {}) : options_(options) {}

    // Answers whether the scan is to stop; asked from the measuring threads, often.
    using CancelCheck = std::function<bool()>;

    // Blocks until every file is done or cancelled answers true.
    ScanReport Run(const std::vector<std::string>& paths, const Progress& progress,
                   const CancelCheck& cancelled) const;

private:
    ScanOptions options_;
};

} // namespace loudness
