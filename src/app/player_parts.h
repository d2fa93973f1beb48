#pragma once

#include "app/module_set.h"
#include "settings/options_model.h"
#include "settings/player_settings.h"

#include <QString>

#include <memory>

class AppEqualizerSink;
class EngineUnitPlayback;
class MprisService;
class OptionsWiring;
class PlaybackController;
class PlayerTray;
class PlaylistFollower;
class SkinnedHints;
class TAbout_DLG;
class TDownloadService;
class TEQ_BOX;
class TEngineUnit;
class TList_Open;
class TList_Update;
class TMain_Window;
class TPlay_List;
class TPlaylistSession;
class TSkinList;
class TTagFiller;
class TVkRequests;
class TVkSignIn;
class TVkStatusKeeper;
class TVkWorker;
class ThreadTrackOpener;
class VkUserMenu;
class VkWindowWiring;

// The objects of the first instance, in creation order: made and wired by the composition root
// (PlayerApp), worked on by the start-up and exit steps. The main window comes first; the other
// windows once it is on the screen; what needs the modules once they are loaded.
struct PlayerParts {
    PlayerParts();
    ~PlayerParts();
    PlayerParts(const PlayerParts&) = delete;
    PlayerParts& operator=(const PlayerParts&) = delete;

    // The figures the stored window places are checked against.
    WindowMetrics Metrics() const;

    OptionsModel options;
    std::unique_ptr<TPlaylistSession> session;
    ModuleSet modules;
    std::unique_ptr<TEngineUnit> engineUnit;
    std::unique_ptr<TVkRequests> vkRequests;
    std::unique_ptr<TVkSignIn> vkSignIn;
    // The status the user had before the player replaced it; the open worker broadcasts through it.
    std::unique_ptr<TVkStatusKeeper> vkStatus;
    // The VK requests of start-up, the options' VK page, the user library, link renewal and exit,
    // one after another off the interface thread.
    std::unique_ptr<TVkWorker> vkWorker;
    std::unique_ptr<VkUserMenu> vkUserMenu;
    std::unique_ptr<EngineUnitPlayback> enginePlayback;
    std::unique_ptr<ThreadTrackOpener> opener;
    std::unique_ptr<TTagFiller> tagFiller;
    std::unique_ptr<AppEqualizerSink> eqSink;

    // Windows, in creation order; they live until the end of the process.
    std::unique_ptr<TMain_Window> mainWindow;
    std::unique_ptr<TPlay_List> playList;
    std::unique_ptr<TEQ_BOX> equalizer;
    std::unique_ptr<TList_Update> busyWindow;
    std::unique_ptr<TSkinList> skinChooser;
    std::unique_ptr<TList_Open> openModeDialog;
    std::unique_ptr<TAbout_DLG> about;

    std::unique_ptr<PlaylistFollower> follower;
    std::unique_ptr<PlaybackController> controller;
    std::unique_ptr<PlayerTray> tray;
    std::unique_ptr<SkinnedHints> hints;
    std::unique_ptr<MprisService> mpris;
    // Last: its windows and transfers go before the windows they were started from.
    std::unique_ptr<TDownloadService> downloads;
    std::unique_ptr<OptionsWiring> optionsWiring;
    std::unique_ptr<VkWindowWiring> vkWindow;
};

// "CurList.vnpl" in the settings folder: the list kept across runs.
QString CurrentListPath();
