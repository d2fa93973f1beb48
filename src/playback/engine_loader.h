#pragma once

#include "core/module_loader.h"
#include "engine/engine_abi.h"

#include <QString>

#include <thread>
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

// Maps the engine's modules (and the libraries they link) on a background thread while the start-up
// decodes the skin, so that EngineLoad later finds them in memory. It binds nothing and checks
// nothing: a module that fails here fails again, with its reason, in EngineLoad. The handles go when
// the object does; the modules stay as long as EngineLoad holds them.
class TEngineModulesPreload {
public:
    explicit TEngineModulesPreload(const QString& folder);
    ~TEngineModulesPreload();
    TEngineModulesPreload(const TEngineModulesPreload&) = delete;
    TEngineModulesPreload& operator=(const TEngineModulesPreload&) = delete;

    // Waits until every module was tried; the number of modules that opened.
    int Wait();

private:
    std::vector<LoadedModule> modules_;
    std::thread thread_;
};

// Table checks, public for the loader's tests.
bool CoreTableIsComplete(const VornelEngineCoreApi* api, QString* why);
bool AddonTableIsComplete(const VornelEngineAddonApi* api, QString* why);
