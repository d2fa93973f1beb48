#pragma once

#include "app/exit_saver.h"

class PlayerSkins;
struct PlayerParts;

// The exit steps as the player's objects do them; ExitSaver runs them and reports what failed.
class PlayerExitSteps : public ExitSteps {
public:
    PlayerExitSteps(PlayerParts& parts, const PlayerSkins& skins) : parts_(parts), skins_(skins) {}

    WindowSettings CollectWindows() override;
    bool SaveCurrentList(const QString& path) override;
    bool SaveVkLibrary() override;
    QString VkLibraryPath() override;
    void StopPlayback() override;
    void RestoreVkStatus() override;

private:
    PlayerParts& parts_;
    const PlayerSkins& skins_;
};
