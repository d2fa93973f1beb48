#pragma once

#include "core/module_loader.h"
#include "netvora/netvora_api.h"

#include <QString>

// The player's hold on Modules/Netvora.so: its table, copied once, and the module itself.
// Finalize runs and the module is unloaded when the binding goes (or at Unload).
class TNetvoraBinding {
public:
    TNetvoraBinding() = default;
    ~TNetvoraBinding();
    TNetvoraBinding(const TNetvoraBinding&) = delete;
    TNetvoraBinding& operator=(const TNetvoraBinding&) = delete;

    // Loads the module at path, calls InitAPI once as a test (a null table counts as missing), then
    // again to copy its entries. False (nothing kept, error set) when the module, its export or any
    // entry other than the reserved one is missing.
    bool Load(const QString& path, QString* error = nullptr);
    bool IsLoaded() const { return FModule.IsLoaded(); }
    // Finalize, then unload. Nothing happens when nothing is loaded.
    void Unload();

    // The copied table; valid while IsLoaded().
    const NetvoraApiTable& Api() const { return FApi; }

    // Thin wrappers used by the requests; safe from any thread while loaded.
    bool IsLoggedIn() const;
    QString GetUserId() const;
    // The answer stream of one call, or null (not loaded, not signed in, no answer).
    NetvoraStream* CallMethod(const QString& method, const QString& params) const;
    // Ends the calls in flight (see the table's CancelCalls); refuseLater is for shutting down.
    void CancelCalls(bool refuseLater) const;

private:
    LoadedModule FModule;
    NetvoraApiTable FApi{};
};
