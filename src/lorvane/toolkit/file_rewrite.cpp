#include "lorvane/toolkit/file_rewrite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lorvane/toolkit/player_settings.h"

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

// Writes all of data at offset, or at the file's own position when there is no offset.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::optional<std::uint64_t> offset,
              int fault) {
    while (size > 0) {
        if (InjectFault()) {
            errno = fault;
            return false;
        }
        ssize_t n = offset ? ::pwrite(fd, data, size, static_cast<off_t>(*offset)) : ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        if (offset)
            *offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Copies length bytes from one place of a file to another place of a file (the same one where
// the two do not overlap), or to the target's own position when there is no toOffset.
bool Copy(int from, std::uint64_t fromOffset, int to, std::optional<std::uint64_t> toOffset,
          std::uint64_t length, int fault) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1u << 20)));
    while (length > 0) {
        const std::size_t want = length < buf.size() ? static_cast<std::size_t>(length) : buf.size();
        ssize_t n = ::pread(from, buf.data(), want, static_cast<off_t>(fromOffset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the original is shorter than it was when read: never write a cut file
            return false;
        }
        if (!WriteAll(to, buf.data(), static_cast<std::size_t>(n), toOffset, fault))
            return false;
        fromOffset += static_cast<std::uint64_t>(n);
        if (toOffset)
            *toOffset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

int gFaultErrno = ENOSPC;
std::atomic<bool> gForceNamedTemporary{false};
std::atomic<int> gRefuseNewFiles{0};
thread_local FileRewrite::Outcome gOutcome;

constexpr const char* kTemporaryMark = ".vornel-save-";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Hidden and recognisable: "." + the file name (cut so the whole stays a legal name) + the mark.
std::string TemporaryPrefix(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    std::string name = target.substr(slash + 1);
    if (name.size() > 200)
        name.resize(200);
    return target.substr(0, slash + 1) + "." + name + kTemporaryMark;
}

std::string RandomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += kLetters[device() % (sizeof kLetters - 1)];
    return suffix;
}

int CreateNamedTemporary(const std::string& prefix, std::string& name, int access = O_WRONLY) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix + RandomSuffix();
        int fd = ::open(candidate.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Gives the finished unnamed file a temporary name beside the target, to be renamed over it.
bool LinkUnnamed(int fd, const std::string& prefix, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Temporaries of earlier saves of the same file that were killed before they finished: those that
// no process holds any more (a save in progress keeps its lock) are removed.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& prefix) {
    const std::string namePrefix = prefix.substr(prefix.rfind('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= namePrefix.size() || name.compare(0, namePrefix.size(), namePrefix) != 0)
            continue;
        const std::string path = folder + (folder == "/" ? "" : "/") + name;
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// The rename is on disk too, not only the data.
void SyncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
}

bool SyncWithFault(int fd, int fault) {
    if (InjectFault()) {
        errno = fault;
        return false;
    }
    return ::fsync(fd) == 0;
}

// A new file for the old bytes of an in-place save, in the user's cache folder.
int CreateSafetyCopy(const std::string& target, std::string& name) {
    (void)::mkdir(PlayerFolderFile("").c_str(), 0700);
    const std::string cache = PlayerFolderFile("Cache");
    (void)::mkdir(cache.c_str(), 0700);
    std::string base = target.substr(target.rfind('/') + 1);
    if (base.size() > 200)
        base.resize(200);
    // Read back while the file is written, and to put the old bytes back.
    return CreateNamedTemporary(cache + "/" + base + kTemporaryMark, name, O_RDWR);
}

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

const FileRewrite::Outcome& FileRewrite::LastOutcome() {
    return gOutcome;
}

void FileRewrite::ForgetLastOutcome() {
    gOutcome = Outcome();
}

bool FileRewrite::commit(const std::string& path) const {
    gOutcome = Outcome();
    // A link is followed so the rename replaces the file it names, not the link.
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return false;
    const std::string target = resolved;
    Fd original(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (original.get() < 0 || ::fstat(original.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    RemoveAbandonedTemporaries(folder, prefix);

    // The new version is written as a file without a name, so a save killed at any moment leaves
    // nothing behind; it gets a name only when complete. File systems without unnamed files get a
    // hidden name that the next save recognises and removes.
    std::string namedTemp;
    int tempFd = -1;
    if (const int refused = gRefuseNewFiles.load()) {
        errno = refused;
    } else {
        tempFd = gForceNamedTemporary ? -1 : ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (tempFd < 0)
            tempFd = CreateNamedTemporary(prefix, namedTemp);
    }
    if (tempFd < 0) {
        if (errno == EACCES || errno == EPERM)
            return commitInPlace(target, st);
        return false;
    }
    Fd out(tempFd);
    // Held until the file is in place: a save running meanwhile leaves our temporary alone.
    (void)::flock(out.get(), LOCK_EX);

    int fault = gFaultErrno;
    bool ok = true;
    for (const Piece& piece : pieces_) {
        ok = piece.original
                 ? Copy(original.get(), piece.offset, out.get(), std::nullopt, piece.length, fault)
                 : WriteAll(out.get(), piece.bytes.data(), piece.bytes.size(), std::nullopt, fault);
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
    if (ok && namedTemp.empty())
        ok = LinkUnnamed(out.get(), prefix, namedTemp);
    if (ok && InjectFault()) {
        errno = fault;
        ok = false;
    }
    ok = ok && ::rename(namedTemp.c_str(), target.c_str()) == 0;
    if (!ok) {
        int saved = errno;
        if (!namedTemp.empty())
            ::unlink(namedTemp.c_str());
        errno = saved;
        return false;
    }
    SyncFolder(folder);
    // The data was flushed before the rename; a late close error changes nothing on disk.
    (void)out.close();
    return true;
}

bool FileRewrite::commitInPlace(const std::string& target, const struct stat& whenOpened) const {
    gOutcome.inPlace = true;
    Fd file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0)
        return false;
    // The pieces describe the file that was opened: another one in its place is not written.
    if (st.st_dev != whenOpened.st_dev || st.st_ino != whenOpened.st_ino ||
        st.st_size != whenOpened.st_size) {
        errno = ESTALE;
        return false;
    }
    (void)::flock(file.get(), LOCK_EX);
    const auto oldSize = static_cast<std::uint64_t>(st.st_size);

    // The leading pieces that copy the file onto itself need no write: the rest is the changed part.
    std::uint64_t kept = 0;
    std::size_t first = 0;
    for (; first < pieces_.size() && pieces_[first].original && pieces_[first].offset == kept; ++first)
        kept += pieces_[first].length;
    if (kept > oldSize) {
        errno = EIO;
        return false;
    }
    std::uint64_t newSize = kept;
    for (std::size_t i = first; i < pieces_.size(); ++i)
        newSize += pieces_[i].original ? pieces_[i].length : pieces_[i].bytes.size();

    const int fault = gFaultErrno;
    std::string copyName;
    Fd copy(CreateSafetyCopy(target, copyName));
    if (copy.get() < 0)
        return false;
    if (!Copy(file.get(), kept, copy.get(), 0, oldSize - kept, fault) || !SyncWithFault(copy.get(), fault)) {
        const int saved = errno;
        ::unlink(copyName.c_str());
        errno = saved;
        return false;
    }

    // Old bytes past the unchanged start are read from the copy: the file itself is being
    // overwritten there.
    auto copyOriginal = [&](std::uint64_t offset, std::uint64_t length, std::uint64_t at) {
        if (offset < kept) {
            const std::uint64_t head = std::min(length, kept - offset);
            if (!Copy(file.get(), offset, file.get(), at, head, fault))
                return false;
            offset += head;
            length -= head;
            at += head;
        }
        return length == 0 || Copy(copy.get(), offset - kept, file.get(), at, length, fault);
    };
    bool ok = true;
    std::uint64_t at = kept;
    for (std::size_t i = first; ok && i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        ok = piece.original ? copyOriginal(piece.offset, piece.length, at)
                            : WriteAll(file.get(), piece.bytes.data(), piece.bytes.size(), at, fault);
        at += piece.original ? piece.length : piece.bytes.size();
    }
    ok = ok && ::ftruncate(file.get(), static_cast<off_t>(newSize)) == 0 && SyncWithFault(file.get(), fault);
    if (ok) {
        ::unlink(copyName.c_str());
        return true;
    }
    const int saved = errno;
    const bool restored = Copy(copy.get(), 0, file.get(), kept, oldSize - kept, fault) &&
                          ::ftruncate(file.get(), static_cast<off_t>(oldSize)) == 0 &&
                          ::fsync(file.get()) == 0;
    if (restored)
        ::unlink(copyName.c_str());
    else
        gOutcome.keptCopy = copyName;
    errno = saved;
    return false;
}

namespace test_hooks {
void ForceNamedTemporary(bool on) {
    gForceNamedTemporary = on;
}

void RefuseNewFiles(int err) {
    gRefuseNewFiles = err;
}

void FailFileOperation(int n, int err) {
    gFaultErrno = err;
    gOperationCount = 0;
    gFailAt = n;
}
} // namespace test_hooks

} // namespace lorvane
