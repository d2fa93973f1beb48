#include "engine/backend/backend_module.h"

#include "engine/backend/load_pages.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

namespace vornel::engine {
namespace {
// Long enough for an open, and the first reads after it, to be over.
constexpr std::chrono::seconds kUseSettles{3};
} // namespace

std::string OwnModuleFolder() {
    Dl_info info{};
    // Any address inside this module names the file it was mapped from.
    if (!dladdr(reinterpret_cast<const void*>(&OwnModuleFolder), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void BackendModule::Load() {
    std::string error;
    const std::string folder = OwnModuleFolder();
    if (folder.empty()) {
        error = std::string(file_) + ": the engine module's own folder is unknown";
    } else {
        const std::string path = folder + file_;
        std::set<std::string> mappedBefore = MappedFiles();
        // RTLD_LAZY would save nothing: FFmpeg and its dependencies are linked with -z now.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error = why ? why : path + ": cannot be loaded";
        } else {
            dlerror();
            symbol_ = dlsym(handle_, entry_);
            if (!symbol_) {
                error = path + ": no " + entry_;
            } else if (!mappedBefore.empty()) {
                NoteUse();
                // Off the caller's thread: the open that mapped the back-end is waiting to be heard.
                releaser_ = std::thread([this, before = std::move(mappedBefore)] { ReleaseLoop(before); });
            }
        }
    }
    // The engine has no error channel of its own: say it once, where a user starting the player
    // from a terminal sees why nothing plays.
    if (!symbol_)
        std::fprintf(stderr, "vornel: %s\n", error.c_str());
}

void BackendModule::ReleaseLoop(const std::set<std::string>& mappedBefore) {
    std::unique_lock lock(releaseMutex_);
    while (true) {
        // Waits without a timeout while nothing is due: an idle player wakes for nothing.
        releaseWake_.wait(lock, [this] { return closing_ || releaseDue_.has_value(); });
        if (closing_)
            return;
        const auto due = *releaseDue_;
        if (releaseWake_.wait_until(lock, due, [this, due] { return closing_ || releaseDue_ != due; }))
            continue; // closing, or another use moved the time
        releaseDue_.reset();
        lock.unlock();
        ReleasePagesOfNewFiles(mappedBefore);
        lock.lock();
    }
}

void BackendModule::NoteUse() {
    std::lock_guard lock(releaseMutex_);
    releaseDue_ = std::chrono::steady_clock::now() + kUseSettles;
    releaseWake_.notify_all();
}

BackendModule::~BackendModule() {
    {
        std::lock_guard lock(releaseMutex_);
        closing_ = true;
    }
    releaseWake_.notify_all();
    if (releaser_.joinable())
        releaser_.join();
}

void* BackendModule::Entry() {
    std::call_once(once_, [this] { Load(); });
    return symbol_;
}

} // namespace vornel::engine
