#include "lorvane/toolkit/file_rewrite.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorvane {
namespace {

std::atomic<int> gFailAt{0};
std::atomic<int> gOperationCount{0};

// The fault hook: true when this operation is the one a test asked to fail.
bool InjectFault() {
    int failAt = gFailAt.load();
    if (failAt <= 0)
        return false;
    if (gOperationCount.fetch_add(1) + 1 == failAt) {
        return true;
    }
    return false;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int fault) {
    while (size > 0) {
        if (InjectFault()) {
            errno = fault;
            return false;
        }
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CopyRange(int from, int to, std::uint64_t offset, std::uint64_t length, int fault) {
    std::vector<std::uint8_t> buf(1u << 20);
    while (length > 0) {
        std::size_t want = length < buf.size() ? static_cast<std::size_t>(length) : buf.size();
        ssize_t n = ::pread(from, buf.data(), want, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // the original is shorter than it was when read: refuse to write a cut file
        if (!WriteAll(to, buf.data(), static_cast<std::size_t>(n), fault))
            return false;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

int gFaultErrno = ENOSPC;

} // namespace

void FileRewrite::addBytes(const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty())
        pieces_.push_back(Piece{bytes, 0, 0, false});
}

void FileRewrite::addBytes(std::vector<std::uint8_t>&& bytes) {
    if (!bytes.empty())
        pieces_.push_back(Piece{std::move(bytes), 0, 0, false});
}

void FileRewrite::addOriginal(std::uint64_t offset, std::uint64_t length) {
    if (length > 0)
        pieces_.push_back(Piece{{}, offset, length, true});
}

bool FileRewrite::commit(const std::string& path) const {
    // A link is followed so the rename replaces the file it names, not the link.
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return false;
    std::string target = resolved;
    Fd original(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (original.get() < 0 || ::fstat(original.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;

    std::string temp = target + "~";
    int tempFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (tempFd < 0 && errno == EEXIST) {
        // A file of that name is someone's (or left by a killed save): never overwrite it.
        std::string pattern = target + "~XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        tempFd = ::mkstemp(name.data());
        if (tempFd >= 0)
            temp = name.data();
    }
    Fd out(tempFd);
    if (out.get() < 0)
        return false;

    int fault = gFaultErrno;
    bool ok = true;
    for (const Piece& piece : pieces_) {
        ok = piece.original ? CopyRange(original.get(), out.get(), piece.offset, piece.length, fault)
                            : WriteAll(out.get(), piece.bytes.data(), piece.bytes.size(), fault);
        if (!ok)
            break;
    }
    // The saved file stays writable for its owner: saving clears a read-only attribute.
    if (ok) {
        (void)::fchown(out.get(), st.st_uid, st.st_gid);
        ok = ::fchmod(out.get(), (st.st_mode & 07777) | S_IWUSR) == 0;
    }
    if (ok && InjectFault()) {
        errno = fault;
        ok = false;
    }
    ok = ok && ::fsync(out.get()) == 0;
    ok = out.close() && ok;
    if (ok && InjectFault()) {
        errno = fault;
        ok = false;
    }
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

namespace test_hooks {
void FailFileOperation(int n, int err) {
    gFaultErrno = err;
    gOperationCount = 0;
    gFailAt = n;
}
} // namespace test_hooks

} // namespace lorvane
