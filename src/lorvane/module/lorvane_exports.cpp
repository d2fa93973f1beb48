// The two functions the player binds by name. Everything else in the module stays hidden.
#include <cstdint>
#include <memory>
#include <string>

#include "lorvane/naming/tag_list_name.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/toolkit/byte_source.h"

namespace {

// The module's state: made when the module is loaded, freed when it is unloaded. The host
// serialises every call into the module, so it needs no lock.
struct ModuleState {
    lorvane::TagNamer namer;
    // The last display name handed out: owned here, valid until the next Get_Tag2List call.
    std::string lastName;
    std::uintptr_t lastDialogHandle = 0;
};

ModuleState gState;

} // namespace

// Stores in *nameSlot a NUL-terminated UTF-8 display name for the file, or leaves it untouched
// (null) when there is none. The text belongs to the module and stays valid until the next call;
// the caller copies it and never frees it.
extern "C" __attribute__((visibility("default"))) void Get_Tag2List(const char* fileName, char** nameSlot) {
    if (!fileName || !nameSlot)
        return;
    try {
        auto name = gState.namer.NameOf(fileName);
        if (!name)
            return;
        gState.lastName = std::move(*name);
        *nameSlot = gState.lastName.data();
    } catch (...) {
        // Nothing may cross the module boundary: an allocation failure just gives no name.
    }
}

// Opens the tag dialog for the file and returns its window id; for a missing file, a stream
// address or an extension without a dialog it opens nothing and returns the last dialog's id.
extern "C" __attribute__((visibility("default"))) std::uintptr_t ShowTagDLGFromFile(const char* fileName,
                                                                                    std::uintptr_t owner) {
    (void)owner;
    if (!fileName)
        return gState.lastDialogHandle;
    try {
        std::string path = fileName;
        if (path.find("://") != std::string::npos || !lorvane::FileExists(path))
            return gState.lastDialogHandle;
        // The dialogs land with their own change; until then no format has one to open.
    } catch (...) {
    }
    return gState.lastDialogHandle;
}
