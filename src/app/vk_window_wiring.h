#pragma once

#include "playback/playback_ports.h"
#include "ui/vk/vk_mus.h"

#include <QObject>

#include <functional>
#include <memory>

class PlaybackController;
class PlayerTray;
class TEngineUnit;
class TList_Update;
class TNetvoraBinding;
class TPlay_List;
class TVkSignIn;
class VkUserMenu;
struct TSkin;

// What the VK window is wired to.
struct VkWindowDeps {
    const TNetvoraBinding& netvora;
    TVkSignIn& signIn;
    VkUserMenu& userMenu;
    TPlay_List& playList;
    PlayerTray& tray;
    PlaybackController& controller;
    TList_Update* busy = nullptr;
    TEngineUnit* engine = nullptr;
    // "Взаимодействовать с VK".
    std::function<bool()> vkInteractionOn;
    // The profile page addresses ("VkUserPage", "VkGroupPage" in [Options]).
    std::function<TVkProfileBases()> profileBases;
    // The options window on its VK page, with a text over it when not empty: where the user signs
    // in (an expired sign-in, nobody signed in yet) or switches VK interaction on.
    std::function<void(const QString& text)> openVkOptions;
    // VK refused this run's sign-in: the options count it as signed out and show their VK page.
    std::function<void()> signInNeeded;
};

// The VK window with everything that leads to it: the tray's "Музыка ВК" and the playlist's "VK"
// (one open handler), the playlist's "Добавить в аудиозаписи ВК " and VK track information, the
// user library, the followed list and the player's keys. The window is made at its first use, not
// at start: most runs never open it.
class VkWindowWiring : public QObject {
    Q_OBJECT
public:
    explicit VkWindowWiring(const VkWindowDeps& deps);
    ~VkWindowWiring() override;

    // Makes the window when it does not exist yet.
    TVK_MUS& Window();
    bool WindowMade() const { return window_ != nullptr; }
    // True when playback follows the VK window's list.
    bool IsFollowed(const FollowedList* list) const { return list && list == follower_.get(); }
    void SkinLoaded(const TSkin& skin);
    // Tells the playlist window whether VK interaction is on, signed in, and as whom.
    void RefreshVkState();
    // The shared open handler.
    void OpenVkWindow(QAction* clicked);
    // Hands the download entries to the download manager; until then they are disabled.
    void SetDownloadHandler(TVkDownloadHandler handler, std::function<bool()> groupRunning = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowWindow(QAction* clicked);
    void AddTrackToOwn(PTrackData track);
    void AddUserToLibrary(const TUser& user);
    void MakeWindow();

    VkWindowDeps deps_;
    const TSkin* skin_ = nullptr;
    TVkDownloadHandler downloadHandler_;
    std::function<bool()> groupRunning_;
    std::unique_ptr<TVK_MUS> window_;
    std::unique_ptr<FollowedList> follower_;
    QAction* trayEntry_ = nullptr;
    QAction* playlistEntry_ = nullptr;
    bool signingIn_ = false;
};
