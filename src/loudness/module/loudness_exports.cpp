// The module's only export: the scan behind a C table.
#include <cstring>
#include <vector>

#include "core/module_boundary.h"
#include "loudness/loudness_abi.h"
#include "loudness/loudness_scan.h"

namespace {

// Copies text into a fixed buffer of size bytes, cutting it to size - 1 bytes and always
// NUL-terminating; size must be at least 1.
void CopyText(char* out, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

int Scan(VornelLoudnessFile* files, size_t count, int32_t writeTags, VornelLoudnessProgress progress,
         void* user, const int32_t* cancel) {
    // A null files array is allowed only with count 0, which runs an empty scan and returns 0.
    if (!files && count)
        return -1;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i)
        paths.emplace_back(files[i].path ? files[i].path : "");
    loudness::ScanOptions options;
    options.writeTags = writeTags != 0;
    const loudness::ScanReport report = loudness::LoudnessScanner(options).Run(
        paths,
        [&](std::size_t done, std::size_t total) {
            if (progress)
                progress(user, done, total);
        },
        [cancel] { return cancel && __atomic_load_n(cancel, __ATOMIC_RELAXED) != 0; });
    for (std::size_t i = 0; i < count; ++i) {
        const loudness::FileLoudness& in = report.files[i];
        VornelLoudnessFile& out = files[i];
        // The cast relies on VornelLoudnessOutcome having the same values as
        // loudness::FileOutcome.
        out.outcome = static_cast<int32_t>(in.outcome);
        out.measured = in.measured;
        out.integratedLufs = in.integratedLufs;
        out.truePeak = in.truePeak;
        out.inAlbum = in.albumIndex.has_value();
        // Album figures are zero for a file outside any album, with inAlbum = 0 to tell them
        // apart.
        out.albumLufs = in.albumIndex ? report.albums[*in.albumIndex].integratedLufs : 0;
        out.albumPeak = in.albumIndex ? report.albums[*in.albumIndex].truePeak : 0;
        CopyText(out.album, sizeof out.album, in.album);
        CopyText(out.error, sizeof out.error, in.error);
    }
    return static_cast<int>(report.Failed());
}

int ScanEntry(VornelLoudnessFile* files, size_t count, int32_t writeTags, VornelLoudnessProgress progress,
              void* user, const int32_t* cancel) noexcept {
    // The function is noexcept, so nothing may escape it; GuardedCall is given -1, the table's
    // value for a scan that could not run.
    return vornel::GuardedCall(-1, [&] { return Scan(files, count, writeTags, progress, user, cancel); });
}

// version and size let the player check that it and the module agree on the table's layout before
// calling Scan.
const VornelLoudnessTable kTable = {
    .version = VORNEL_LOUDNESS_ABI_VERSION,
    .size = sizeof(VornelLoudnessTable),
    .Scan = ScanEntry,
};

} // namespace

// Returns the same static table on every call; the caller never frees it.
extern "C" __attribute__((visibility("default"))) const VornelLoudnessTable* VornelLoudnessEntry(void) {
    return &kTable;
}
