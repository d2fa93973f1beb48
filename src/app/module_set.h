#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TEngineModules;
class TLorvaneBinding;
class TNetvoraBinding;

// The modules the player binds at start: the engine with its add-ons, Netvora and Lorvane. Loaded
// in one place, in that order; Lorvane only once Netvora is in.
struct ModuleSet {
    ModuleSet();
    ~ModuleSet();
    ModuleSet(ModuleSet&&) noexcept;
    ModuleSet& operator=(ModuleSet&&) noexcept;

    std::unique_ptr<TEngineModules> engine;
    std::unique_ptr<TNetvoraBinding> netvora;
    std::unique_ptr<TLorvaneBinding> lorvane;
    // Why loading stopped, one line per failed module; empty when every module is in.
    QStringList failures;

    bool Complete() const { return failures.isEmpty(); }
};

// Loads the modules from modulesFolder ("Engine/", "Netvora.so", "Lorvane.so" under it).
ModuleSet LoadModuleSet(const QString& modulesFolder);

// The critical box's text for a failed load: the fixed text, then the reasons.
QString CriticalLoadText(const QStringList& failures);
