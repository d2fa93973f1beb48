/*
 * Writes a secret file atomically. WritePrivateFile makes any missing folders, writes into a
 * mkstemp file beside the target, syncs and closes it, then renames it over the target.
 * FileDescriptor closes the temporary file on every early return, and WriteAll survives short
 * writes and EINTR.
 */
#include "netvora/private_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netvora {
namespace {

bool MakeFolders(const std::string& folder) {
    if (folder.empty())
        return true;
    // Starting the search at index 1 skips a leading slash, so each prefix is made in turn: for
    // /a/b it makes /a, then /a/b. An existing folder (EEXIST) is accepted.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Close() {
        int fd = fd_;
        // Cleared before closing, so the destructor never closes the same descriptor twice.
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure rather than looping forever.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WritePrivateFile(const std::string& path, const std::string& data) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash)))
        return false;
    std::string temp = path + ".XXXXXX";
    // mkstemp creates the file with mode 0600, so the secret is never readable by others, not even briefly.
    FileDescriptor fd(mkstemp(temp.data()));
    if (fd.Get() < 0)
        return false;
    bool ok = fchmod(fd.Get(), 0600) == 0 && WriteAll(fd.Get(), data) && fsync(fd.Get()) == 0;
    // The result of close counts too, since a write error can surface only at close.
    ok = fd.Close() && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace netvora
