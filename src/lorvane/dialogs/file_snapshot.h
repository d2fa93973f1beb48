#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lorvane {

// What a file looked like on disk when a dialog read it, so a later save can tell whether someone
// else wrote it in between.
struct FileSnapshot {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;

    static std::optional<FileSnapshot> Take(const std::string& path);
    bool operator==(const FileSnapshot&) const = default;
};

// Why a save over path must not go ahead ("" when it may): the file is gone, or it is no longer
// the file (or the version of it) that was read.
std::string StaleFileReason(const std::string& path, const std::optional<FileSnapshot>& whenRead);

} // namespace lorvane
