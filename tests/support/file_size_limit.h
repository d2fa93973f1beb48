// Caps the size of every file this process writes while the object lives, so that a save fails
// part-way through for any user: folder permissions do not stop root, a size cap does. Writes past
// the cap fail with EFBIG instead of ending the process with SIGXFSZ.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (getrlimit(RLIMIT_FSIZE, &previous_) != 0)
            return;
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = previous_;
        capped.rlim_cur = previous_.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, previous_.rlim_max);
        active_ = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeLimit() {
        if (active_)
            setrlimit(RLIMIT_FSIZE, &previous_);
        if (previousSignal_ != SIG_ERR)
            std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_ERR;
    bool active_ = false;
};
