// Mapping a back-end such as FFmpeg pulls in scores of libraries whose symbol tables, relocation
// records, constructors and (at the first open) format probes are read once and then stay counted
// in the player's resident set. These helpers hand such pages back; the page cache keeps them, so a
// page touched again costs a minor fault, never a read from disk.
#ifndef VORNEL_ENGINE_LOAD_PAGES_H
#define VORNEL_ENGINE_LOAD_PAGES_H

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornel::engine {

struct MappedRange {
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::string file;
};

// The files mapped into this process now (from /proc/self/maps); empty when it cannot be read.
std::set<std::string> MappedFiles();

// From the text of /proc/<pid>/maps: the private, read-only mappings of files not in `known`.
// Malformed lines are skipped.
std::vector<MappedRange> ReadOnlyRangesOfNewFiles(std::string_view maps, const std::set<std::string>& known);

// From /proc/<pid>/pagemap entries, one per page: [first, end) runs of pages that are resident and
// still the file's own (never copied on write, so dropping them loses nothing).
std::vector<std::pair<size_t, size_t>> FilePageRuns(const uint64_t* entries, size_t count);

// Drops the file-backed resident pages of the read-only mappings of every file not in `known`;
// returns the bytes dropped.
uint64_t ReleasePagesOfNewFiles(const std::set<std::string>& known);

} // namespace vornel::engine

#endif
