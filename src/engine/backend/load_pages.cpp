/*
 * Finds pages of newly mapped files that are resident but unchanged, using /proc/self/maps and
 * /proc/self/pagemap, and hands them back with madvise. MappedFiles snapshots the file paths
 * beforehand; ReleasePagesOfNewFiles later rereads the maps, keeps the private read-only mappings
 * of files outside that snapshot, reads their pagemap entries batch by batch and drops the runs
 * that FilePageRuns finds.
 */
#include "engine/backend/load_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace vornel::engine {
namespace {

// Flag bits of a 64-bit pagemap entry as the kernel lays them out: present in memory, in swap,
// file-backed or shared.
constexpr uint64_t kPresent = 1ULL << 63;
constexpr uint64_t kSwapped = 1ULL << 62;
constexpr uint64_t kFileOrShared = 1ULL << 61;

// An unreadable file gives an empty string, which parses to no mappings.
std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct MappingLine {
    uintptr_t start = 0;
    uintptr_t end = 0;
    char perms[5] = {};
    std::string file;
};

// "start-end perms offset dev inode [path]"; false for any other line.
bool ParseMapping(std::string_view line, MappingLine& mapping) {
    // The view is copied so that sscanf gets a terminated string; %n is not counted in the return
    // and stays -1 when the line ends before the inode. For "1000-3000 r--p 0 08:01 7 /lib/a.so"
    // the file is "/lib/a.so", and a line with no path gets an empty file.
    const std::string text(line);
    unsigned long long start = 0, end = 0;
    int pathAt = -1;
    if (std::sscanf(text.c_str(), "%llx-%llx %4s %*s %*s %*s %n", &start, &end, mapping.perms, &pathAt) < 3 ||
        pathAt < 0 || end <= start)
        return false;
    mapping.start = static_cast<uintptr_t>(start);
    mapping.end = static_cast<uintptr_t>(end);
    mapping.file = static_cast<size_t>(pathAt) < text.size() ? text.substr(static_cast<size_t>(pathAt)) : "";
    return true;
}

// The last line needs no newline; blank or malformed lines are skipped.
template <typename Visit> void ForEachMapping(std::string_view text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        MappingLine mapping;
        if (ParseMapping(text.substr(at, end - at), mapping))
            visit(mapping);
        at = end + 1;
    }
}

// Closes on scope exit, so every early return releases the pagemap descriptor; a negative one from
// a failed open is left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    int Get() const { return fd_; }

private:
    const int fd_;
};

} // namespace

std::set<std::string> MappedFiles() {
    std::set<std::string> files;
    // Only absolute paths count, so anonymous mappings and bracketed entries such as the heap
    // never appear.
    ForEachMapping(ReadWhole("/proc/self/maps"), [&](const MappingLine& mapping) {
        if (!mapping.file.empty() && mapping.file.front() == '/')
            files.insert(mapping.file);
    });
    return files;
}

std::vector<MappedRange> ReadOnlyRangesOfNewFiles(std::string_view maps, const std::set<std::string>& known) {
    std::vector<MappedRange> ranges;
    ForEachMapping(maps, [&](const MappingLine& mapping) {
        // A shared or writable mapping may hold data found nowhere else.
        if (mapping.perms[1] == '-' && mapping.perms[3] == 'p' && !mapping.file.empty() &&
            mapping.file.front() == '/' && !known.count(mapping.file))
            ranges.push_back({mapping.start, mapping.end, mapping.file});
    });
    return ranges;
}

std::vector<std::pair<size_t, size_t>> FilePageRuns(const uint64_t* entries, size_t count) {
    std::vector<std::pair<size_t, size_t>> runs;
    size_t first = 0;
    bool inRun = false;
    // Runs one past the end, where nothing is own, so a run reaching the last entry is closed too:
    // present+file, present+file, anonymous, present+file give [0,2) and [3,4).
    for (size_t i = 0; i <= count; ++i) {
        // A copied page reads as anonymous (no file bit); a swapped one is not present.
        const bool own =
            i < count && (entries[i] & (kPresent | kSwapped | kFileOrShared)) == (kPresent | kFileOrShared);
        if (own && !inRun) {
            first = i;
            inRun = true;
        } else if (!own && inRun) {
            runs.emplace_back(first, i);
            inRun = false;
        }
    }
    return runs;
}

uint64_t ReleasePagesOfNewFiles(const std::set<std::string>& known) {
    const FileDescriptor pagemap(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC));
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pagemap.Get() < 0 || pageSize <= 0)
        return 0;
    const auto page = static_cast<uintptr_t>(pageSize);
    constexpr size_t kBatch = 4096;
    std::vector<uint64_t> entries(kBatch);
    uint64_t dropped = 0;
    for (const MappedRange& range : ReadOnlyRangesOfNewFiles(ReadWhole("/proc/self/maps"), known)) {
        // Each page's entry sits at its page index times 8; a short read uses only the entries it
        // got, and a failed one gives up the rest of this range.
        for (uintptr_t at = range.start; at < range.end; at += kBatch * page) {
            const size_t pages = std::min<size_t>(kBatch, (range.end - at) / page);
            const ssize_t got = pread(pagemap.Get(), entries.data(), pages * sizeof(uint64_t),
                                      static_cast<off_t>(at / page * sizeof(uint64_t)));
            if (got <= 0)
                break;
            const size_t read = static_cast<size_t>(got) / sizeof(uint64_t);
            for (const auto& [first, end] : FilePageRuns(entries.data(), read)) {
                // Unchanged pages of a private file mapping are faulted back in from the page
                // cache; only successful calls are counted.
                if (madvise(reinterpret_cast<void*>(at + first * page), (end - first) * page,
                            MADV_DONTNEED) == 0)
                    dropped += (end - first) * page;
            }
        }
    }
    return dropped;
}

} // namespace vornel::engine
