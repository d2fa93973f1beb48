// The two functions the player binds by name. Everything else in the module stays hidden, and no
// exception leaves either of them: the host is C code as far as they know.
#include <cstdint>
#include <memory>
#include <string>

#include "lorvane/dialogs/dialog_host.h"
#include "lorvane/naming/tag_list_name.h"
#include "lorvane/toolkit/player_settings.h"

namespace {

// The module's state: made when the module is loaded, freed when it is unloaded. The host
// serialises every call into the module, so it needs no lock.
struct ModuleState {
    lorvane::TagNamer namer;
    // The last display name handed out: owned here, valid until the next Get_Tag2List call.
    std::string lastName;
    lorvane::TagDialogHost dialogs;
    lorvane::LegacyCodePageFollower codePage;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

} // namespace

// Stores in *nameSlot a NUL-terminated UTF-8 display name for the file, or leaves it untouched
// (null) when there is none. The text belongs to the module and stays valid until the next call;
// the caller copies it and never frees it.
extern "C" __attribute__((visibility("default"))) void Get_Tag2List(const char* fileName, char** nameSlot) {
    if (!fileName || !nameSlot)
        return;
    try {
        ModuleState& state = State();
        state.codePage.Refresh(lorvane::PlayerFolderFile("vornel.ini"));
        auto name = state.namer.NameOf(fileName);
        if (!name)
            return;
        state.lastName = std::move(*name);
        *nameSlot = state.lastName.data();
    } catch (...) {
        // An allocation failure just gives no name.
    }
}

// Opens the tag dialog for the file and returns its window id; for a missing file, a stream
// address, an extension without a dialog or a dialog still open it opens nothing and returns the
// last dialog's id (0 when none was ever opened).
extern "C" __attribute__((visibility("default"))) std::uintptr_t ShowTagDLGFromFile(const char* fileName,
                                                                                    std::uintptr_t owner) {
    try {
        ModuleState& state = State();
        if (!fileName)
            return state.dialogs.Show(std::string(), owner);
        state.codePage.Refresh(lorvane::PlayerFolderFile("vornel.ini"));
        return state.dialogs.Show(fileName, owner);
    } catch (...) {
        return 0;
    }
}
