#include "module_loader.h"

#include <dlfcn.h>

#include <utility>

namespace {

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define VORNEL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__) || defined(VORNEL_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The sanitizers keep what they knew of an unmapped module's memory: ThreadSanitizer would blame a
// module mapped again at the same address for races it does not have, and a leak report names
// nothing in a module that is gone. Under them, modules stay mapped once loaded.
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | (kSanitized ? RTLD_NODELETE : 0);

} // namespace

LoadedModule::~LoadedModule() {
    Unload();
}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

void* LoadedModule::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void LoadedModule::Unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

LoadedModule LoadModule(const std::string& path, const std::vector<std::string>& requiredSymbols,
                        std::string* error) {
    LoadedModule module;
    // dlopen("") would hand back the program itself.
    if (path.empty()) {
        if (error)
            *error = "no module path";
        return module;
    }
    module.handle_ = dlopen(path.c_str(), kOpenFlags);
    if (!module.handle_) {
        if (error) {
            const char* why = dlerror();
            *error = why ? why : ("cannot open " + path);
        }
        return module;
    }
    module.path_ = path;
    for (const std::string& name : requiredSymbols) {
        if (!module.Symbol(name.c_str())) {
            if (error)
                *error = path + ": missing symbol " + name;
            module.Unload();
            return module;
        }
    }
    return module;
}
