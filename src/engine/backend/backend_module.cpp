#include "engine/backend/backend_module.h"

#include "engine/backend/load_pages.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

namespace vornel::engine {
namespace {
// Long enough for the first open (the format probes run once over most of FFmpeg) to be over.
constexpr std::chrono::seconds kFirstUseSettles{3};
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
            if (!symbol_)
                error = path + ": no " + entry_;
            else if (!mappedBefore.empty())
                ReleaseLoadPagesLater(std::move(mappedBefore));
        }
    }
    // The engine has no error channel of its own: say it once, where a user starting the player
    // from a terminal sees why nothing plays.
    if (!symbol_)
        std::fprintf(stderr, "vornel: %s\n", error.c_str());
}

void BackendModule::ReleaseLoadPagesLater(std::set<std::string> mappedBefore) {
    // Off the caller's thread: the open that mapped the back-end is waiting to be heard.
    releaser_ = std::thread([this, before = std::move(mappedBefore)] {
        std::unique_lock lock(releaseMutex_);
        if (releaseWake_.wait_for(lock, kFirstUseSettles, [this] { return closing_; }))
            return;
        lock.unlock();
        ReleasePagesOfNewFiles(before);
    });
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
