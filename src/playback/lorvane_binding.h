#pragma once

#include "core/module_loader.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

// The tag library Lorvane, bound by name from the modules folder. The library serves one call at a
// time, and the open worker and the interface thread both call it: every call goes through one lock.
class TLorvaneBinding {
public:
    using GetTag2ListFn = void (*)(const char* fileName, char** nameSlot);
    using ShowTagDlgFn = std::uintptr_t (*)(const char* fileName, std::uintptr_t owner);

    static constexpr const char* kFileName = "Lorvane.so";

    // Binds modulesFolder + "Lorvane.so" and both exports; false (the module unloaded) when the file
    // or either export is missing. Succeeds at once when already bound.
    bool Load(const QString& modulesFolder, QString* error = nullptr);
    bool IsLoaded() const;
    void Unload();

    // The library's display name for file, copied at once; nullopt when it has no naming rule for the
    // format (or the library is not bound).
    std::optional<QString> GetTag2List(const QString& file);
    // Opens the tag dialog for file owned by owner; the dialog's window id, 0 when none.
    std::uintptr_t ShowTagDLGFromFile(const QString& file, std::uintptr_t owner);

private:
    mutable std::mutex mutex_;
    LoadedModule module_;
    GetTag2ListFn getTag2List_ = nullptr;
    ShowTagDlgFn showTagDlg_ = nullptr;
};
