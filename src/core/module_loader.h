#pragma once

#include <string>
#include <vector>

// One run-time module opened with dlopen. Unloaded when the object goes, unless Release() kept it:
// libraries linked to a module may still hold callbacks at process exit.
class LoadedModule {
public:
    LoadedModule() = default;
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    LoadedModule(LoadedModule&& other) noexcept;
    LoadedModule& operator=(LoadedModule&& other) noexcept;

    bool IsLoaded() const { return handle_ != nullptr; }
    // The address of an exported symbol, or nullptr.
    void* Symbol(const char* name) const;
    const std::string& Path() const { return path_; }
    void Unload();
    // Keeps the module in the process after this object goes (this object no longer holds it).
    void Release() { handle_ = nullptr; }

private:
    friend LoadedModule LoadModule(const std::string&, const std::vector<std::string>&, std::string*);
    void* handle_ = nullptr;
    std::string path_;
};

// Opens the module at path and checks that every required symbol is exported. On any failure the
// module is unloaded, the returned object is not loaded and error (when given) names what failed.
LoadedModule LoadModule(const std::string& path, const std::vector<std::string>& requiredSymbols,
                        std::string* error = nullptr);
