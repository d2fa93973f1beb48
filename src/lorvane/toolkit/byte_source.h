#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorvane {

// Bytes of one file (or of a buffer, for tests and fuzzing), read by offset with 64-bit positions.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads up to count bytes at offset into out (resized to what was read: shorter at the end of
    // the data). False only on an I/O error.
    virtual bool readAt(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const = 0;

    // Convenience: exactly count bytes, or false.
    bool readExact(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const {
        return readAt(offset, count, out) && out.size() == count;
    }
};

class FileSource final : public ByteSource {
public:
    ~FileSource() override;
    // Opens the file read-only; nullptr when it cannot be opened or is not a regular file.
    static std::unique_ptr<FileSource> open(const std::string& path);
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const override;

private:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::uint64_t size_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemorySource(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const override;

private:
    std::vector<std::uint8_t> bytes_;
};

// Largest single value (a tag item, a comment, a picture) the readers hold in memory.
inline constexpr std::size_t kMaxValueBytes = 16u << 20;
// Largest whole tag block read at once.
inline constexpr std::size_t kMaxTagBytes = 64u << 20;

bool FileExists(const std::string& path);

} // namespace lorvane
