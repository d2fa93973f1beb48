/*
 * Reads byte ranges from a regular file through pread or from a memory buffer, clipping each read
 * at the end instead of failing. Also appends integers to byte vectors in big-endian,
 * little-endian or synchsafe form. A FileSource takes its size at open, so reads are clipped to
 * that size even if the file later grows.
 */
#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/byte_view.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorvane {

// FileSource owns its descriptor and closes it here.
FileSource::~FileSource() {
    ::close(fd_);
}

std::unique_ptr<FileSource> FileSource::open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // Directories and devices are refused, and the descriptor is closed before returning null.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(fd, static_cast<std::uint64_t>(st.st_size)));
}

bool FileSource::readAt(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const {
    out.clear();
    // Reading at or past the end gives an empty result and still succeeds.
    if (offset >= size_)
        return true;
    // Clips the count: with size 100, offset 90 and count 16, 10 bytes are read.
    if (count > size_ - offset)
        count = static_cast<std::size_t>(size_ - offset);
    out.resize(count);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return false;
        }
        // A zero read means the file shrank since open; the shorter result is returned as success.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

bool MemorySource::readAt(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& out) const {
    out.clear();
    if (offset >= bytes_.size())
        return true;
    std::size_t left = bytes_.size() - static_cast<std::size_t>(offset);
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes_.begin() + static_cast<std::ptrdiff_t>(offset + (count < left ? count : left)));
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void PutU32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}
void PutU32le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 0; s <= 24; s += 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}
void PutU24be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 16; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}
// Stores seven bits per byte with the top bit clear, so 257 gives 00 00 02 01; bits above the
// lowest 28 are dropped.
void PutSynchsafe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 21; s >= 0; s -= 7)
        out.push_back(static_cast<std::uint8_t>((v >> s) & 0x7F));
}
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace lorvane
