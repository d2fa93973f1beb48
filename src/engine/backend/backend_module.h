// A private back-end module that an engine module maps the first time it is really needed, so that
// the heavy libraries behind it (FFmpeg, FluidSynth) cost nothing while the player idles.
#ifndef VORNEL_ENGINE_BACKEND_MODULE_H
#define VORNEL_ENGINE_BACKEND_MODULE_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace vornel::engine {

class BackendModule {
public:
    // file: the back-end's name in the folder of the module that holds this code; entry: the
    // symbol it exports.
    BackendModule(const char* file, const char* entry) : file_(file), entry_(entry) {}
    BackendModule(const BackendModule&) = delete;
    BackendModule& operator=(const BackendModule&) = delete;
    ~BackendModule();

    // The entry symbol's address; nullptr when the back-end is missing or broken. The first call
    // maps it (RTLD_NOW | RTLD_LOCAL); it then stays for the rest of the process, and so does a
    // failure, whose reason goes to standard error once. A few seconds after a successful load the
    // pages that mapping it and its first use touched only once are handed back. Any thread.
    void* Entry();
    // Says that a use which sweeps over much of the back-end (an open, whose format probes run
    // through most of FFmpeg) has just ended: its pages are handed back again a few seconds later.
    // Any thread; nothing when the back-end is not loaded.
    void NoteUse();

private:
    void Load();
    void ReleaseLoop(const std::set<std::string>& mappedBefore);

    const char* const file_;
    const char* const entry_;
    std::once_flag once_;
    void* handle_ = nullptr; // never closed: sources made by the back-end may outlive any owner here
    void* symbol_ = nullptr;
    std::mutex releaseMutex_;
    std::condition_variable releaseWake_;
    bool closing_ = false;
    std::optional<std::chrono::steady_clock::time_point> releaseDue_;
    std::thread releaser_;
};

// The folder (with its final '/') of the module that holds this code; empty when it cannot be told.
std::string OwnModuleFolder();

} // namespace vornel::engine

#endif
