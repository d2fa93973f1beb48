#pragma once

#include <QString>

#include <memory>

class TSkinPrefetch;
class UserPrompts;
struct PlayerParts;

// The windows' skin: the stored one at start (its main-window parts first, decoded while the
// windows are made; the rest once the main window is up), and another one chosen while the player
// runs.
class PlayerSkins {
public:
    // Starts decoding the stored skin at once.
    PlayerSkins(PlayerParts& parts, UserPrompts& prompts);
    ~PlayerSkins();

    // The bundled skins are copied into the user's skins folder on first run, so that the fallback
    // to "Default.vnsk" works there as anywhere.
    void CopyBundled();
    // Start-up: the main window's pictures of the stored skin, else the whole default skin; false
    // when neither could be applied.
    bool LoadAtStart(const QString& storedPath);
    // The main window is on its way to the screen: the rest of its package may decode.
    void MainWindowShown();
    // The rest of the package the main window was shown with; false when it and the default skin
    // both failed.
    bool Complete();
    // The main window's hover looks and fonts, and the other windows, once they exist.
    void DressCompanions();
    // The skin chooser's list and the tray's skins menu.
    void FillMenus();
    // The skin chosen from the menus (its index in the chooser's list).
    void SwitchTo(int index);
    // The skin's name on the options window.
    void ShowName();
    // The package the windows wear, as kept in the settings.
    const QString& Path() const { return path_; }

private:
    bool LoadWhole(const QString& storedPath);
    bool DressAll();
    bool DressMainWindow();

    PlayerParts& parts_;
    UserPrompts& prompts_;
    QString path_;
    bool wholePending_ = false;
    std::unique_ptr<TSkinPrefetch> prefetch_;
};
