/*
 * Tests the page-release helpers. ReadOnlyRangesOfNewFiles parses Linux maps text and keeps only
 * private read-only file mappings whose file is not in a known list. FilePageRuns turns pagemap
 * entries into half-open runs of pages that are present and still the file's own.
 * ReleasePagesOfNewFiles combines these against a MappedFiles snapshot and returns the bytes it
 * dropped. The last test needs that snapshot taken before its own mapping exists, so the temporary
 * file counts as new.
 */
#include "engine/backend/load_pages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vornel::engine::FilePageRuns;
using vornel::engine::MappedFiles;
using vornel::engine::ReadOnlyRangesOfNewFiles;
using vornel::engine::ReleasePagesOfNewFiles;

TEST(LoadPages, OnlyPrivateReadOnlyMappingsOfNewFilesAreCandidates) {
    const std::string maps = "1000-2000 r--p 00000000 08:01 11 /lib/new.so\n"
                             "2000-3000 r-xp 00001000 08:01 11 /lib/new.so\n"
                             "3000-4000 rw-p 00002000 08:01 11 /lib/new.so\n"
                             "4000-5000 r--s 00000000 08:01 12 /dev/shm/shared\n"
                             "5000-6000 r-xp 00000000 08:01 13 /lib/old.so\n"
                             "6000-7000 r--p 00000000 00:00 0 \n"
                             "7000-8000 r--p 00000000 00:00 0 [vvar]\n"
                             "8000-9000 r--p 00000000 08:01 14 /opt/a dir/with spaces.so\n"
                             "garbage line\n"
                             "a000-9000 r--p 00000000 08:01 15 /lib/backwards.so\n"
                             "b000-c000 r--p 00000000 08:01 16 /lib/last.so";
    // Only the r--p and r-xp lines of unknown files survive. Lines that are writable, shared,
    // known, without a file, unparsable or with end below start are dropped. A path with spaces
    // stays whole, the last line parses without a newline, and hex starts become decimal, so 1000
    // becomes 4096.
    const auto ranges = ReadOnlyRangesOfNewFiles(maps, {"/lib/old.so"});
    std::vector<std::string> got;
    for (const auto& range : ranges)
        got.push_back(std::to_string(range.start) + " " + range.file);
    EXPECT_EQ(got, (std::vector<std::string>{"4096 /lib/new.so", "8192 /lib/new.so",
                                             "32768 /opt/a dir/with spaces.so", "45056 /lib/last.so"}));
}

TEST(LoadPages, RunsCoverOnlyResidentPagesStillOwnedByTheFile) {
    // Bit 63 means present, 62 swapped, and 61 a file page or shared anonymous page, as in Linux
    // pagemap entries.
    constexpr uint64_t file = (1ULL << 63) | (1ULL << 61); // present, the file's page
    constexpr uint64_t copied = 1ULL << 63;                // present, anonymous (written)
    constexpr uint64_t swapped = 1ULL << 62;
    constexpr uint64_t absent = 0;
    struct Case {
        std::vector<uint64_t> entries;
        std::vector<std::pair<size_t, size_t>> runs;
    };
    // Runs are half-open page index ranges: in the fourth case pages 0, 2-3 and 5 qualify, giving
    // {0,1}, {2,4}, {5,6}. A swapped entry with bit 61 set is not present and is skipped.
    const Case cases[] = {
        {{}, {}},
        {{absent, absent}, {}},
        {{file, file, file}, {{0, 3}}},
        {{file, copied, file, file, absent, file}, {{0, 1}, {2, 4}, {5, 6}}},
        {{swapped | (1ULL << 61), file}, {{1, 2}}},
        {{copied, copied}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilePageRuns(c.entries.data(), c.entries.size()), c.runs);
}

// A private mapping with one page written before it was made read-only, as the loader leaves a
// library's relocated data: the written page must survive, the others must go and read back intact.
TEST(LoadPages, DropsFilePagesOfNewMappingsAndKeepsWrittenOnes) {
    const long page = sysconf(_SC_PAGESIZE);
    constexpr int kPages = 8;
    char path[] = "/tmp/vornel_load_pages_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::vector<char> content(static_cast<size_t>(page) * kPages);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>('a' + i / static_cast<size_t>(page));
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));

    // Taken before mmap, so the temporary file is absent from the snapshot and counts as new.
    const auto known = MappedFiles();
    ASSERT_FALSE(known.empty());
    auto* map = static_cast<char*>(mmap(nullptr, content.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
    ASSERT_NE(map, MAP_FAILED);
    // Writing before mprotect gives this page a private anonymous copy, which no longer belongs to
    // the file and must be kept.
    map[3 * page] = 'Z';
    ASSERT_EQ(mprotect(map, content.size(), PROT_READ), 0);
    // Touching every page makes all eight resident so the release has something to drop; volatile
    // keeps the reads from being optimised away.
    volatile char sum = 0;
    for (int i = 0; i < kPages; ++i)
        sum = static_cast<char>(sum + map[i * page]);

    // Seven of the eight pages are still the file's, so exactly seven pages of bytes are released;
    // the second call finds none left.
    EXPECT_EQ(ReleasePagesOfNewFiles(known), static_cast<uint64_t>(page) * (kPages - 1));
    EXPECT_EQ(ReleasePagesOfNewFiles(known), 0u) << "nothing left to drop";
    // Reading back faults the dropped pages in again from the file, so they must hold their
    // original letters, while page 3 keeps its Z.
    for (int i = 0; i < kPages; ++i)
        EXPECT_EQ(map[i * page], i == 3 ? 'Z' : 'a' + i) << "page " << i;
    EXPECT_EQ(std::memcmp(map + 4 * page, content.data() + 4 * page, static_cast<size_t>(page) * 4), 0);

    munmap(map, content.size());
    close(fd);
    unlink(path);
}

} // namespace
