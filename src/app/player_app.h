#pragma once

#include "app/app_prompts.h"
#include "app/exit_saver.h"
#include "app/forwarding.h"
#include "app/module_set.h"
#include "app/startup_sequence.h"
#include "playlist/track_data.h"
#include "settings/options_model.h"
#include "settings/player_settings.h"

#include <QObject>
#include <QStringList>

#include <functional>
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
class TTagFiller;
class TSkinList;
class TSkinPrefetch;
class TVkRequests;
class TVkSignIn;
class TVkStatusKeeper;
class TVkWorker;
class VkUserMenu;
class VkWindowWiring;
class ThreadTrackOpener;

// The first instance: the playlist session and the windows, created once in a fixed order, the
// modules it binds, and the steps the start-up sequence and the exit saver run on them. The
// order and the decisions of start-up and exit live in StartupSequence and ExitSaver.
class PlayerApp : public QObject, private StartupSteps, private ExitSteps {
    Q_OBJECT
public:
    // prompts: the boxes start-up and exit show (not owned); null means the real ones.
    explicit PlayerApp(QStringList arguments, AppPrompts* prompts = nullptr, QObject* parent = nullptr);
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
    // The ways into the download manager, for the windows that offer downloads.
    TDownloadService& Downloads() { return *downloads_; }

    TPlaylistSession& Session() const { return *session_; }

signals:
    void QuitRequested();
    // The main window is on the screen; start-up goes on with the rest.
    void MainWindowShown();

private:
    // StartupSteps
    EarlySettings LoadEarly() override;
    bool LoadSkin(const QString& storedPath) override;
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
    void ShowMainWindow() override;
    bool CompleteWindows() override;
    void HideMainWindow() override;

    // ExitSteps
    WindowSettings CollectWindows() override;
    bool SaveCurrentList(const QString& path) override;
    bool SaveVkLibrary() override;
    QString VkLibraryPath() override;
    void StopPlayback() override;
    void RestoreVkStatus() override;

    void CreateCompanions();
    // The stored skin read whole, else the default skin; the main window takes its pictures.
    bool LoadWholeSkin(const QString& storedPath);
    // The rest of the package whose main-window parts the main window was shown with.
    bool CompleteSkin();
    void FillSkinMenus();
    void WireWindows();
    void WireOptions();
    void BuildOnModules();
    void BuildVkWindow();
    bool ApplySkin();
    // Start-up's split of ApplySkin: the main window's pictures before its first show, its fonts and
    // the other windows after it.
    bool ApplyMainSkin();
    void ApplyCompanionSkin();
    void LoadSkinByNum(int index);
    void CopyBundledSkins();
    // On the track-opening thread: waits for the renewal, or until cancelled says the open ended.
    void RenewFollowedVkLinks(const std::function<bool()>& cancelled);
    // The VK calls still out end; the status restore of the exit gets a moment first.
    void EndVkCalls();
    WindowMetrics Metrics() const;
    void ShowSkinName();
    QString CurListPath() const;

    QStringList arguments_;
    AppPrompts* prompts_;
    std::unique_ptr<DialogAppPrompts> ownPrompts_;
    QString skinPath_;
    bool wholeSkinPending_ = false;
    std::unique_ptr<TSkinPrefetch> skinPrefetch_;
    bool startupDone_ = false;
    bool modulesReady_ = false;

    OptionsModel options_;
    std::unique_ptr<TPlaylistSession> session_;
    ModuleSet modules_;
    std::unique_ptr<TEngineUnit> engineUnit_;
    std::unique_ptr<TVkRequests> vkRequests_;
    std::unique_ptr<TVkSignIn> vkSignIn_;
    // The status the user had before the player replaced it; the open worker broadcasts through it.
    std::unique_ptr<TVkStatusKeeper> vkStatus_;
    // The VK requests of start-up, the options' VK page, the user library, link renewal and exit,
    // one after another off the interface thread.
    std::unique_ptr<TVkWorker> vkWorker_;
    std::unique_ptr<VkUserMenu> vkUserMenu_;
    // Lives until its last step ran: the steps after the VK fill run once VK answered.
    std::unique_ptr<StartupSequence> startup_;
    std::unique_ptr<EngineUnitPlayback> enginePlayback_;
    std::unique_ptr<ThreadTrackOpener> opener_;
    std::unique_ptr<TTagFiller> tagFiller_;
    std::unique_ptr<AppEqualizerSink> eqSink_;

    // Windows, in creation order; they live until the end of the process.
    std::unique_ptr<TMain_Window> mainWindow_;
    std::unique_ptr<TPlay_List> playList_;
    std::unique_ptr<TEQ_BOX> equalizer_;
    std::unique_ptr<TList_Update> busyWindow_;
    std::unique_ptr<TSkinList> skinChooser_;
    std::unique_ptr<TList_Open> openModeDialog_;
    std::unique_ptr<TAbout_DLG> about_;

    std::unique_ptr<PlaylistFollower> follower_;
    std::unique_ptr<PlaybackController> controller_;
    std::unique_ptr<PlayerTray> tray_;
    std::unique_ptr<SkinnedHints> hints_;
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<ExitSaver> exitSaver_;
    // Last: its windows and transfers go before the windows they were started from.
    std::unique_ptr<TDownloadService> downloads_;
    std::unique_ptr<OptionsWiring> optionsWiring_;
    std::unique_ptr<VkWindowWiring> vkWindow_;
};
