#include "engine/backend/backend_module.h"

#include <dlfcn.h>

#include <cstdio>

namespace vornel::engine {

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
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error = why ? why : path + ": cannot be loaded";
        } else {
            dlerror();
            symbol_ = dlsym(handle_, entry_);
            if (!symbol_)
                error = path + ": no " + entry_;
        }
    }
    // The engine has no error channel of its own: say it once, where a user starting the player
    // from a terminal sees why nothing plays.
    if (!symbol_)
        std::fprintf(stderr, "vornel: %s\n", error.c_str());
}

void* BackendModule::Entry() {
    std::call_once(once_, [this] { Load(); });
    return symbol_;
}

} // namespace vornel::engine
