#pragma once

#include "app/forwarding.h"
#include "playback/player/options_model.h"
#include "playback/player/player_settings.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <mutex>

class AppEqualizerSink;
class EngineUnitPlayback;
class MprisService;
class PlaybackController;
class PlayerTray;
class PlaylistFollower;
class SkinnedHints;
class TAbout_DLG;
class TEQ_BOX;
class TEngineModules;
class TEngineUnit;
class TLorvaneBinding;
class TList_Open;
class TList_TEG;
class TList_Update;
class TMain_Window;
class TNet_OpenDLG;
class TNetvoraBinding;
class TPlay_List;
class TSkinList;
class TVkRequests;
class TVkSignIn;
class VkUserMenu;
class VkWindowWiring;
class ThreadTrackOpener;

// The first instance: its windows, created once in a fixed order, the modules it binds, the
// start-up sequence and the exit routine.
class PlayerApp : public QObject {
    Q_OBJECT
public:
    explicit PlayerApp(QStringList arguments, QObject* parent = nullptr);
    ~PlayerApp() override;

    // The whole start-up. False after a critical error was shown: end at once, saving nothing.
    bool Startup();
    // Saves settings, the current list and the VK user library, stops playback and restores the VK
    // status. Safe to run more than once (session end, then quit).
    void ExitRoutine();

    // Forwarded by a later start.
    void ReceiveName(const QString& name);
    void ReceiveCommand(ForwardCommand command);
    bool StartupDone() const { return startupDone_; }

signals:
    void QuitRequested();

private:
    void CreateWindows();
    void WireWindows();
    void WireOptions();
    bool ApplySkin();
    bool LoadSkinAtStart(const QString& storedPath);
    bool LoadModules();
    void CheckFileTypes();
    void FillPlaylist();
    void SignInAtStart();
    void WindowLoad();
    void OptionsLoad();
    void Resume();
    void LoadSkinByNum(int index);
    void CopyBundledSkins();
    WindowMetrics Metrics() const;
    void CriticalError();
    QString CurListPath() const;

    QStringList arguments_;
    QString skinPath_;
    bool startupDone_ = false;
    bool filledFromVk_ = false;
    bool modulesReady_ = false;

    OptionsModel options_;
    std::unique_ptr<TEngineModules> engineModules_;
    std::unique_ptr<TEngineUnit> engineUnit_;
    std::unique_ptr<TLorvaneBinding> lorvane_;
    std::unique_ptr<TNetvoraBinding> netvora_;
    std::unique_ptr<TVkRequests> vkRequests_;
    std::unique_ptr<TVkSignIn> vkSignIn_;
    // The status the user had before the player replaced it; written by the open worker.
    struct SavedVkStatus {
        std::mutex mutex;
        QString text = QStringLiteral("<none>");
    };
    SavedVkStatus vkStatus_;
    std::unique_ptr<VkUserMenu> vkUserMenu_;
    std::unique_ptr<EngineUnitPlayback> enginePlayback_;
    std::unique_ptr<ThreadTrackOpener> opener_;
    std::unique_ptr<AppEqualizerSink> eqSink_;

    // Windows, in creation order; they live until the end of the process.
    std::unique_ptr<TMain_Window> mainWindow_;
    std::unique_ptr<TPlay_List> playList_;
    std::unique_ptr<TEQ_BOX> equalizer_;
    std::unique_ptr<TNet_OpenDLG> urlDialog_;
    std::unique_ptr<TList_Update> busyWindow_;
    std::unique_ptr<TList_TEG> headerEditor_;
    std::unique_ptr<TSkinList> skinChooser_;
    std::unique_ptr<TList_Open> openModeDialog_;
    std::unique_ptr<TAbout_DLG> about_;

    std::unique_ptr<PlaylistFollower> follower_;
    std::unique_ptr<PlaybackController> controller_;
    std::unique_ptr<PlayerTray> tray_;
    std::unique_ptr<SkinnedHints> hints_;
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<VkWindowWiring> vkWindow_;
};
