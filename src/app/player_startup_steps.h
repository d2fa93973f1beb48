#pragma once

#include "app/startup_sequence.h"

#include <functional>

class PlayerSkins;
struct PlayerParts;

// The start-up steps as the player's objects do them; StartupSequence runs them in its order.
class PlayerStartupSteps : public StartupSteps {
public:
    // What the composition root makes and wires between the steps.
    struct Wiring {
        // The main window is on the screen: the later start's socket may listen now.
        std::function<void()> mainWindowShown;
        // The other windows, the tray and the hints, made and wired.
        std::function<void()> makeCompanions;
        // Everything built on the loaded modules.
        std::function<void()> buildOnModules;
        // After a sign-in: the user's status is kept and the VK user library built.
        std::function<void(std::function<void()> done)> signedIn;
    };

    PlayerStartupSteps(PlayerParts& parts, PlayerSkins& skins, Wiring wiring);

    EarlySettings LoadEarly() override;
    bool LoadSkin(const QString& storedPath) override;
    void ShowMainWindow() override;
    bool CompleteWindows() override;
    void HideMainWindow() override;
    QStringList LoadModules() override;
    bool FileTypesRegistered() override;
    void RegisterFileTypes() override;
    void SwitchOffFileTypeCheck() override;
    VkSettings LoadVkSettings() override;
    bool CanSignInAtStart() override;
    void SignIn(std::function<void(int)> done) override;
    void SignedIn(std::function<void()> done) override;
    bool IsSignedIn() override;
    void ShowBusy() override;
    void CloseBusy() override;
    void FillFromVk(std::function<void(bool)> done) override;
    void FillFromCurrentList() override;
    void LoadWindows() override;
    PlayerOptions LoadOptions() override;
    void Resume() override;
    void OpenArguments(const QStringList& arguments) override;
    void OpenPendingNames() override;

private:
    PlayerParts& parts_;
    PlayerSkins& skins_;
    Wiring wiring_;
};
