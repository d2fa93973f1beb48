#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct stat;

namespace lorvane {

// A new version of a file, described as a row of pieces: new bytes, or ranges of the current file.
// commit() writes them to an unnamed file in the same folder (a hidden ".name.vornel-save-*" file
// where the file system has no unnamed files), flushes it to disk and renames it over the
// original, so at any failure (full disk, I/O error, a killed process) the file holds either all
// of its old bytes or all of its new ones, and the folder gains nothing. A hidden file left by a
// killed save is removed by the next save of the same file.
//
// Where the folder refuses a new file (a writable file in a read-only folder), the file is
// rewritten in place instead: the part that changes is first copied to the user's cache folder
// and flushed, then overwritten; a failed write puts the old bytes back, and the copy is removed
// once the file is whole again.
class FileRewrite {
public:
    void addBytes(const std::vector<std::uint8_t>& bytes);
    void addBytes(std::vector<std::uint8_t>&& bytes);
    void addOriginal(std::uint64_t offset, std::uint64_t length);
    // True when every write, the flush and the rename succeeded.
    bool commit(const std::string& path) const;

    // How the last commit() on this thread went, for a message about a failure.
    struct Outcome {
        bool inPlace = false; // the folder refused a new file: the file was written in place
        std::string keptCopy; // a failed in-place write whose old bytes could not be put back:
                              // where they are kept
    };
    static const Outcome& LastOutcome();
    static void ForgetLastOutcome();

private:
    bool commitInPlace(const std::string& target, const struct stat& whenOpened) const;

    struct Piece {
        std::vector<std::uint8_t> bytes;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        bool original = false;
    };
    std::vector<Piece> pieces_;
};

namespace test_hooks {
// Writes through a hidden named temporary as on file systems without unnamed files. For tests only.
void ForceNamedTemporary(bool on);
// Makes the n-th file operation of later commits (1 = the first write; writes, the flush and the
// rename count) fail with errno err; n = 0 turns the fault off. For tests only.
void FailFileOperation(int n, int err);
// Makes the creation of the temporary file fail with errno err, as in a folder that refuses new
// files; 0 turns the fault off. For tests only.
void RefuseNewFiles(int err);
} // namespace test_hooks

} // namespace lorvane
