#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lorvane {

// A new version of a file, described as a row of pieces: new bytes, or ranges of the current file.
// commit() writes them to the file's name + "~", flushes it to disk and renames it over the
// original, so at any failure (full disk, I/O error, a killed process) the file holds either all
// of its old bytes or all of its new ones. The "~" file is removed when anything fails.
class FileRewrite {
public:
    void addBytes(const std::vector<std::uint8_t>& bytes);
    void addBytes(std::vector<std::uint8_t>&& bytes);
    void addOriginal(std::uint64_t offset, std::uint64_t length);
    // True when every write, the flush and the rename succeeded.
    bool commit(const std::string& path) const;

private:
    struct Piece {
        std::vector<std::uint8_t> bytes;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        bool original = false;
    };
    std::vector<Piece> pieces_;
};

namespace test_hooks {
// Makes the n-th file operation of later commits (1 = the first write; writes, the flush and the
// rename count) fail with errno err; n = 0 turns the fault off. For tests only.
void FailFileOperation(int n, int err);
} // namespace test_hooks

} // namespace lorvane
