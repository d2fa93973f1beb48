#pragma once

#include <memory>
#include <optional>
#include <string>

namespace lorvane {

struct SharedReaders;

// The readers Get_Tag2List reads through, one of each, made once and reused for every call
// (each read resets its reader first, so nothing of one file leaks into the next).
class TagNamer {
public:
    TagNamer();
    ~TagNamer();
    TagNamer(const TagNamer&) = delete;
    TagNamer& operator=(const TagNamer&) = delete;

    // The display name of a local file, or nullopt for a stream address, a missing file, an
    // extension without a reader, or a read that failed.
    std::optional<std::string> NameOf(const std::string& path);

private:
    std::unique_ptr<SharedReaders> readers_;
};

} // namespace lorvane
