/*
 * Records a file's device, inode, size and modification time with stat. A fresh record is compared
 * with the one taken at read time to decide whether a save may overwrite the file.
 */
#include "lorvane/dialogs/file_snapshot.h"

#include <sys/stat.h>

namespace lorvane {

std::optional<FileSnapshot> FileSnapshot::Take(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileSnapshot s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedSeconds = st.st_mtim.tv_sec;
    s.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return s;
}

std::string StaleFileReason(const std::string& path, const std::optional<FileSnapshot>& whenRead) {
    const auto now = FileSnapshot::Take(path);
    if (!now)
        return "The file no longer exists.";
    // A missing earlier snapshot counts as a change, so a file that could not be stat'ed when it
    // was read also gets a reason.
    if (!whenRead || *now != *whenRead)
        return "The file was changed on disk after this window read it; close the window and open it again.";
    return {};
}

} // namespace lorvane
