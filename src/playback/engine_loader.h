#pragma once

#include "core/module_loader.h"
#include "engine/engine_abi.h"

#include <QString>

#include <vector>

// The engine's modules, bound once at start-up and kept for the life of the process.
class TEngineModules {
public:
    struct Addon {
        LoadedModule module;
        const VornelEngineAddonApi* api = nullptr;
    };

    // Module files under the engine folder, in binding order: the core, then each add-on.
    static constexpr const char* kCoreFile = "VornelEngine.so";
    static constexpr const char* kAddonFiles[] = {"VornelMidi.so", "VornelCd.so"};

    TEngineModules() = default;
    TEngineModules(const TEngineModules&) = delete;
    TEngineModules& operator=(const TEngineModules&) = delete;

    // Binds the core and then each add-on from folder (ModulesFolder() + "Engine/"), each step only
    // when the one before succeeded. A module that is missing, lacks its entry function, has another
    // ABI, or leaves any pointer of its table empty fails the whole load; error then says which.
    bool EngineLoad(const QString& folder, QString* error = nullptr);
    bool IsLoaded() const { return core_ != nullptr; }
    const VornelEngineCoreApi* Core() const { return core_; }
    const std::vector<Addon>& Addons() const { return addons_; }

private:
    LoadedModule coreModule_;
    const VornelEngineCoreApi* core_ = nullptr;
    std::vector<Addon> addons_;
};

// Table checks, public for the loader's tests.
bool CoreTableIsComplete(const VornelEngineCoreApi* api, QString* why);
bool AddonTableIsComplete(const VornelEngineAddonApi* api, QString* why);
