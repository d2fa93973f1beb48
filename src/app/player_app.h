#pragma once

#include "app/exit_saver.h"
#include "app/forwarded_names.h"
#include "app/forwarding.h"
#include "app/player_exit_steps.h"
#include "app/player_parts.h"
#include "app/player_skins.h"
#include "app/player_startup_steps.h"
#include "core/widgets/user_prompts.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class TDownloadService;
class TPlaylistSession;

// The first instance's composition root: it makes the player's objects once, in a fixed order, and
// wires them to each other. Start-up and exit run as steps on them (PlayerStartupSteps with
// StartupSequence, PlayerExitSteps with ExitSaver); the skin is PlayerSkins' business.
class PlayerApp : public QObject {
    Q_OBJECT
public:
    // prompts: the boxes and questions of start-up, exit and the windows (not owned, outlives the
    // player); null means the real ones.
    explicit PlayerApp(QStringList arguments, UserPrompts* prompts = nullptr, QObject* parent = nullptr);
    ~PlayerApp() override;

    // The whole start-up. False after a critical error was shown: end at once, saving nothing.
    bool Startup();
    // Saves settings, the current list and the VK user library, stops playback and restores the VK
    // status. Safe to run more than once (session end, then quit).
    void ExitRoutine();

    // Forwarded by a later start. A name is opened from the event loop, after the handler returned.
    void ReceiveName(const QString& name);
    void ReceiveCommand(ForwardCommand command);
    // The program ends: forwarded names not opened yet are dropped.
    void DropForwardedNames() { forwardedNames_.Drop(); }
    bool StartupDone() const { return startupDone_; }
    // The ways into the download manager, for the windows that offer downloads.
    TDownloadService& Downloads() { return *parts_.downloads; }

    TPlaylistSession& Session() const { return *parts_.session; }

signals:
    void QuitRequested();
    // The main window is on the screen; start-up goes on with the rest.
    void MainWindowShown();

private:
    // The other windows, the tray and the hints, made once the main window is up, and wired.
    void MakeCompanions();
    void WireWindows();
    void WireOptions();
    void ShowAbout();
    // What needs the modules (player_app_modules.cpp).
    void BuildOnModules();
    void BuildVkWindow();
    // Gapless track changes and ReplayGain: what tells the controller and the engine unit about
    // changes of the list, the play order and the options.
    void WireGaplessAndGain();
    // On the track-opening thread: waits for the renewal, or until cancelled says the open ended.
    void RenewFollowedVkLinks(const std::function<bool()>& cancelled);
    // After a sign-in: the user's status is kept and the VK user library built; done follows.
    void SignedIn(std::function<void()> done);
    // The VK calls still out end; the status restore of the exit gets a moment first.
    void EndVkCalls();

    QStringList arguments_;
    std::unique_ptr<DialogUserPrompts> ownPrompts_;
    UserPrompts* prompts_;
    bool startupDone_ = false;
    bool modulesReady_ = false;

    PlayerParts parts_;
    PlayerSkins skins_;
    PlayerStartupSteps startupSteps_;
    PlayerExitSteps exitSteps_;
    ExitSaver exitSaver_;
    ForwardedNames forwardedNames_;
    // Lives until its last step ran: the steps after the VK fill run once VK answered.
    std::unique_ptr<StartupSequence> startup_;
};
