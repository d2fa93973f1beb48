/*
 * Carries out the start-up steps that the StartupSequence made in Startup drives, with this object
 * passed as its StartupSteps. Skin loading is split in two: LoadSkin may apply only the prefetched
 * main-window pictures and set wholeSkinPending_, and CompleteSkin settles the rest after the main
 * window is shown. BuildOnModules builds everything that needs the loaded engine and VK bindings
 * and wires it with lambdas and signal connections: the VK objects, the opener, the tag filler,
 * the controller, the media-key service and the VK window. It sets modulesReady_ last. Each step
 * that needs stored settings reads them from its own IniStore on SettingsFilePath().
 */
#include "app/player_app.h"

#include "app/options_wiring.h"
#include "app/vk_window_wiring.h"
#include "ui/downloads/download_service.h"
#include "ui/options/options_box.h"
#include "ui/options/vk_page.h"
#include "ui/vk/vk_mus.h"

// The steps PlayerApp runs for the start-up sequence, and what it builds on the modules.

#include "app/equalizer_sink.h"
#include "app/interface_messages.h"
#include "app/playlist_follower.h"
#include "app/vk_link_renewal.h"
#include "app/vk_user_menu.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/name_helpers.h"
#include "core/text_codec.h"
#include "core/widgets/window_helpers.h"
#include "desktop/desktop_integration.h"
#include "desktop/file_types.h"
#include "desktop/mpris_service.h"
#include "desktop/player_tray.h"
#include "playback/engine_adapters.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/playback_controller.h"
#include "playback/track_info.h"
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"
#include "playlist/track_list_model.h"
#include "skin/img_graphic_hint.h"
#include "skin/skin_chooser.h"
#include "skin/skin_loader.h"
#include "skin/skinned_window.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_window.h"
#include "ui/main/skinned_hints.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_update.h"
#include "ui/playlist/play_list.h"
#include "ui/playlist/window_drop_target.h"
#include "vk/netvora_binding.h"
#include "vk/vk_list_answer.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_status_keeper.h"
#include "vk/vk_worker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// Start-up steps

bool PlayerApp::Startup() {
    // The sequence is kept in startup_ rather than on the stack, because its completion runs later
    // from the event loop, after Startup has returned.
    startup_ = std::make_unique<StartupSequence>(static_cast<StartupSteps&>(*this), *prompts_);
    // What follows the VK fill runs once VK answered, in the event loop.
    return startup_->Run(arguments_, [this] {
        startupDone_ = true;
        // The tray icon, the media-key service and the names of restored tracks follow once
        // start-up is through: none is needed to draw the main window, and the service needs the
        // controller built on the modules.
        QTimer::singleShot(0, this, [this] {
            tray_->Show();
            // mpris_ is only made in BuildOnModules, so it stays null if that never ran.
            if (mpris_)
                mpris_->Register();
            // A list restored from the last run may still hold tracks that were never opened.
            if (tagFiller_)
                tagFiller_->QueueNew();
        });
    });
}

// Reads only what is needed before any window exists and calls CopyBundledSkins. OpenFromParams
// and CheckExt are folded into the options model so later steps see them, and the session gets
// OpenFromParams directly.
EarlySettings PlayerApp::LoadEarly() {
    const IniStore ini(SettingsFilePath());
    const EarlySettings early = LoadEarlySettings(ini);
    CopyBundledSkins();
    PlayerOptions o = options_.Values();
    o.OpenFromParams = early.OpenFromParams;
    o.CheckExt = early.CheckExt;
    options_.Change(o);
    session_->SetOpenFromParams(early.OpenFromParams);
    return early;
}

// Rescans the skins folder and gives the tray one base name per skin path, in the order SkinPaths
// returns them.
void PlayerApp::FillSkinMenus() {
    skinChooser_->SetSkinsFolder(SkinsFolder());
    skinChooser_->UpdataSkinList();
    QStringList names;
    for (const QString& path : skinChooser_->SkinPaths())
        names << ExtractBaseName(path);
    tray_->SetSkinNames(names);
}

bool PlayerApp::LoadSkin(const QString& storedPath) {
    // Only the main window's pictures are needed before it is shown: the rest of the package
    // decodes on while it maps.
    if (skinPrefetch_) {
        if (std::optional<TSkin> parts = skinPrefetch_->TakeMainWindowParts(storedPath)) {
            SharedSkin() = std::move(*parts);
            if (mainWindow_->ApplySkinPictures(SharedSkin())) {
                skinPath_ = storedPath;
                wholeSkinPending_ = true;
                return true;
            }
        }
        // Either nothing was prefetched for this path or the pictures did not apply. The prefetch
        // is dropped and the whole package loads at once, and wholeSkinPending_ is not set on this
        // path.
        skinPrefetch_.reset();
    }
    return LoadWholeSkin(storedPath);
}

bool PlayerApp::LoadWholeSkin(const QString& storedPath) {
    const TApplySkin apply = [this](const QString&) { return ApplyMainSkin(); };
    // A negative result is a failure. 0 means the stored skin loaded, and a positive result means
    // the fallback was used.
    const int result = LoadSkinWithFallback(storedPath, SharedSkin(), SkinsFolder(), apply);
    if (result < 0)
        return false;
    // After a fallback, the recorded path is the default skin file in the skins folder rather than
    // the stored path that failed.
    skinPath_ = result == 0 ? storedPath : SkinsFolder() + QLatin1String(DefaultSkinFileName);
    return true;
}

// Returns the failures of the module set. An empty list means every module loaded and the
// dependent objects were built. On failure BuildOnModules is skipped, so every member it makes
// stays null.
QStringList PlayerApp::LoadModules() {
    modules_ = LoadModuleSet(ModulesFolder());
    if (!modules_.Complete())
        return modules_.failures;
    BuildOnModules();
    return {};
}

void PlayerApp::BuildOnModules() {
    TNetvoraBinding& netvora = *modules_.netvora;
    vkRequests_ = std::make_unique<TVkRequests>(netvora);
    // "Вызов api функции не возможен" and its kind reach the user on the interface thread, from
    // whichever thread the request ran on.
    vkRequests_->SetMessageHandler(
        OnInterfaceThread(this, [this](const QString& text) { prompts_->Message(text); }));
    vkSignIn_ = std::make_unique<TVkSignIn>(netvora);
    vkStatus_ = std::make_unique<TVkStatusKeeper>(netvora);
    // The cancel callback holds netvora by reference, that is, the binding inside modules_, so the
    // binding has to outlive the worker.
    vkWorker_ = std::make_unique<TVkWorker>(this, [&netvora] { netvora.CancelCalls(false); });
    // The library file lives in the playlists folder, and VKLogin is read through the lambda on
    // each call, so later option changes are seen.
    vkUserMenu_ = std::make_unique<VkUserMenu>(*session_, *playList_, *vkRequests_, netvora, *vkWorker_,
                                               PlayListsFolder() + QLatin1String(TVkUserLibrary::kFileName),
                                               [this] { return options_.Values().VKLogin; });
    vkUserMenu_->SetBusyWindow(busyWindow_.get());
    VkOptionsLogin::Hooks vkHooks;
    vkHooks.worker = vkWorker_.get();
    vkHooks.userName = [this](const QString& uid) {
        const std::unique_ptr<TUser> user = vkRequests_->GetUser(uid, false);
        return user ? user->Name : QString();
    };
    vkHooks.signedIn = [this] { SignedIn({}); };
    vkHooks.restoreStatus = [this] {
        // The same rule as at exit; broadcasting was on until the user just switched it off.
        TVkStatusKeeper* status = vkStatus_.get();
        TVkRequests* requests = vkRequests_.get();
        const bool interactionOn = options_.Values().VKLogin;
        // The job captures raw pointers and an option value read now on the interface thread, so
        // it reads nothing from options_ while it runs on the worker.
        vkWorker_->Run(
            [status, requests, interactionOn] { return status->Restore(*requests, interactionOn, true); },
            [](bool) {});
    };
    optionsWiring_->ModulesLoaded(*vkSignIn_, netvora, std::move(vkHooks));
    engineUnit_ = std::make_unique<TEngineUnit>(*modules_.engine);
    // The equalizer sink gets an engine unit only here, because the unit cannot exist before the
    // engine module is loaded.
    eqSink_->unit = engineUnit_.get();
    enginePlayback_ = std::make_unique<EngineUnitPlayback>(*engineUnit_);

    TOpenHooks hooks;
    hooks.interfaceObject = mainWindow_.get();
    hooks.repaintList = [this] { session_->Refresh(); };
    hooks.renewVkLinks = [this](const std::function<bool()>& cancelled) { RenewFollowedVkLinks(cancelled); };
    hooks.isLoggedIn = [this] { return modules_.netvora->IsLoggedIn(); };
    hooks.setVkStatus = [this](const TTrackData& track) { vkStatus_->Broadcast(*vkRequests_, track); };
    hooks.getLyrics = [this](const QString& id) { return SplitTextLines(vkRequests_->GetLyrics(id)); };
    // The open options are read through the lambda at every open, so a change in the options
    // window applies from the next track on.
    opener_ = std::make_unique<ThreadTrackOpener>(
        *engineUnit_, modules_.lorvane.get(),
        [this] {
            const PlayerOptions& o = options_.Values();
            return TOpenOptions{o.ReadFromTeg, o.VKReadFromTeg, o.VKLogin, o.TranslateName, o.OutText};
        },
        hooks);
    // Names and figures of added tracks are read in the background, as their first open would.
    tagFiller_ = std::make_unique<TTagFiller>(
        session_->Model(),
        [this](const QString& file, const std::atomic<bool>& stop) {
            return ReadFileTrackInfo(*engineUnit_, modules_.lorvane.get(), file, &stop);
        },
        [this] { return options_.Values().ReadFromTeg; });
    // The filler follows the session's model, and the playlist window gets it too.
    tagFiller_->Attach(*session_);
    playList_->SetTagFiller(tagFiller_.get());
    controller_ = std::make_unique<PlaybackController>(*enginePlayback_, *opener_, *mainWindow_);
    // The completion is set after the controller exists because the opener was needed to build the
    // controller. It is the only way open results reach the controller.
    opener_->SetCompletion([this](const OpenResult& result) { controller_->OpenCompleted(result); });
    controller_->SetFollowedList(follower_.get());
    controller_->SetOnOpened([this] { equalizer_->UpdateEQ(); });
    controller_->SetOrderSource([this] { return playList_->RandomOrder(); },
                                [this] { return playList_->RepeatAll(); });
    mainWindow_->SetController(controller_.get());

    connect(session_.get(), &TPlaylistSession::PlayRequested, this,
            [this](PTrackData track) { controller_->Open2Play(track, 0, false); });
    const auto follow = [this] { controller_->SetFollowedList(follower_.get()); };
    connect(session_.get(), &TPlaylistSession::Followed, this, follow);
    connect(playList_.get(), &TPlay_List::FollowMainList, this, follow);
    // Keys from the playlist pass true as the third argument, while keys from the equalizer pass
    // false. The playlist marks the event consumed when the controller handles it.
    const auto keyDown = [this](QKeyEvent* event, bool& consumed) {
        consumed = controller_->KeyDown(event->key(), event->modifiers(), true);
    };
    const auto keyUp = [this](QKeyEvent* event, bool&) { controller_->KeyUp(event->key()); };
    connect(playList_.get(), &TPlay_List::KeyDown, this, keyDown);
    connect(playList_.get(), &TPlay_List::KeyUp, this, keyUp);
    equalizer_->SetKeyHandlers(
        [this](QKeyEvent* event) { return controller_->KeyDown(event->key(), event->modifiers(), false); },
        [this](QKeyEvent* event) { controller_->KeyUp(event->key()); });

    MprisService::Hooks mprisHooks;
    // The current track is the played item of the followed list. With no followed list it is null.
    mprisHooks.currentTrack = [this] {
        const FollowedList* list = controller_->CurList();
        return list ? list->Item(list->PlayedIndex()) : nullptr;
    };
    mprisHooks.raise = [this] { mainWindow_->BringToFront(); };
    mprisHooks.quit = [this] { emit QuitRequested(); };
    // Registered on the bus after the main window's first show.
    mpris_ = std::make_unique<MprisService>(*controller_, mprisHooks);
    optionsWiring_->SetDeviceSource([this] { return engineUnit_->EngineDeviceList(); });
    ShowSkinName();
    BuildVkWindow();
    // Set last, so a true value means every object above exists.
    modulesReady_ = true;
}

void PlayerApp::BuildVkWindow() {
    // An expired sign-in is renewed where the user signs in: the options window's VK page.
    vkWindow_ = std::make_unique<VkWindowWiring>(
        VkWindowDeps{*modules_.netvora, *vkSignIn_, *vkUserMenu_, *playList_, *tray_, *controller_,
                     busyWindow_.get(), engineUnit_.get(), [this] { return options_.Values().VKLogin; },
                     [this] {
                         TVkProfileBases bases;
                         bases.UserPage = options_.Values().VkUserPage;
                         bases.GroupPage = options_.Values().VkGroupPage;
                         return bases;
                     },
                     [this](const QString& text) {
                         // Opens the options window on its VK page and shows the text as
                         // information, but only if there is some text.
                         TOptions_BOX& box = optionsWiring_->Window();
                         box.ShowOptions();
                         box.Pages()->setCurrentWidget(box.Vk());
                         if (!text.isEmpty())
                             box.ShowMessage(QMessageBox::Information, text);
                     }});
    // The VK window takes the skin that is current when it is built.
    vkWindow_->SkinLoaded(SharedSkin());
    vkWindow_->SetDownloadHandler(
        [this](const std::vector<TTrackData>& tracks, const TvnPlayList& header, bool wholeList) {
            TVK_MUS* window = &vkWindow_->Window();
            // A whole list goes to the group download under the list's name. Otherwise only the
            // first track is downloaded, and an empty track list does nothing.
            if (wholeList)
                downloads_->AskAndDownloadGroup(tracks, header.Name, window);
            else if (!tracks.empty())
                downloads_->DLItem(tracks.front(), window);
        },
        [this] { return downloads_->GroupWindow() != nullptr; });
}

void PlayerApp::RenewFollowedVkLinks(const std::function<bool()>& cancelled) {
    VkLinkRenewal steps;
    steps.pauseWatchdog = [this] { controller_->PauseOpenWatchdog(); };
    steps.resumeWatchdog = [this] { controller_->ResumeOpenWatchdog(); };
    steps.isLoggedIn = [this] { return modules_.netvora->IsLoggedIn(); };
    // The steps run on the interface thread; at the end the VK worker may be gone already.
    steps.login = [this](std::function<void(int)> done) {
        // done(-1) reports the failure when the worker is gone or sign-in cannot be initialised,
        // so the renewal still finishes.
        if (!vkWorker_ || !vkSignIn_->EnsureInitialized()) {
            done(-1);
            return;
        }
        TVkSignIn* signIn = vkSignIn_.get();
        vkWorker_->Run([signIn] { return signIn->SignInWithoutSender(); }, std::move(done));
    };
    steps.beginBusy = [this] { busyWindow_->ShowBusy(); };
    steps.endBusy = [this] { busyWindow_->CloseBusy(); };
    steps.renewLinks = [this](std::function<void()> done) {
        FollowedList* list = controller_->CurList();
        TPlayListModel* model = list ? list->ListModel() : nullptr;
        // With no followed list model or no worker there is nothing to renew, and done() is called
        // at once so the wait can end.
        if (!model || !vkWorker_) {
            done();
            return;
        }
        RenewVkLinksOf(*model, *vkWorker_, *vkRequests_, std::move(done));
    };
    WaitForVkLinkRenewal(mainWindow_.get(), steps, cancelled);
}

bool PlayerApp::FileTypesRegistered() {
    return AllFileTypesRegistered();
}

void PlayerApp::RegisterFileTypes() {
    RegisterAllFileTypes();
}

// Only CheckExt is turned off, and the other options are written back unchanged.
void PlayerApp::SwitchOffFileTypeCheck() {
    PlayerOptions changed = options_.Values();
    changed.CheckExt = false;
    options_.Change(changed);
}

// Like LoadEarly, this merges the four stored VK values into the options model, and the caller
// gets the whole record.
VkSettings PlayerApp::LoadVkSettings() {
    const IniStore ini(SettingsFilePath());
    const VkSettings vk = ::LoadVkSettings(ini);
    PlayerOptions o = options_.Values();
    o.VKLogin = vk.VKLogin;
    o.TranslateName = vk.TranslateName;
    o.OutText = vk.OutText;
    o.DefVkLoad = vk.DefVkLoad;
    options_.Change(o);
    return vk;
}

bool PlayerApp::CanSignInAtStart() {
    // Nobody ever signed in here: an attempt could only report a wrong login that was never typed.
    return vkSignIn_->EnsureInitialized() && !vkSignIn_->SavedLogin().isEmpty();
}

void PlayerApp::SignIn(std::function<void(int)> done) {
    TVkSignIn* signIn = vkSignIn_.get();
    // The job holds only the sign-in pointer, and done receives its result on completion.
    vkWorker_->Run([signIn] { return signIn->SignInWithoutSender(); }, std::move(done));
}

void PlayerApp::SignedIn(std::function<void()> done) {
    TVkStatusKeeper* status = vkStatus_.get();
    TVkRequests* requests = vkRequests_.get();
    // The status is read before the library is built: the worker keeps that order.
    vkWorker_->Run(
        [status, requests] {
            status->SignedIn(*requests);
            return true;
        },
        [](bool) {});
    // The library is built only if it is empty, and done is handed on to it.
    vkUserMenu_->BuildIfEmpty(std::move(done));
}

bool PlayerApp::IsSignedIn() {
    return modules_.netvora->IsLoggedIn();
}

void PlayerApp::ShowBusy() {
    // The busy window is centred while it shows. CloseBusy later puts it back with RestorePlace.
    busyWindow_->CentreOnScreen();
    busyWindow_->ShowBusy();
}

void PlayerApp::CloseBusy() {
    // The playlist scroll bar is brought up to date for the tracks that were added while the busy
    // window was showing.
    playList_->UpdateScrollBar();
    busyWindow_->CloseBusy();
    busyWindow_->RestorePlace();
}

void PlayerApp::FillFromVk(std::function<void(bool)> done) {
    const TVkUserLibrary& library = vkUserMenu_->Library();
    // With no VK library the result depends on the restored list alone. For example, a model
    // holding 3 tracks gives done(true), and an empty one gives done(false).
    if (library.IsEmpty()) {
        done(session_->Model().Count() > 0);
        return;
    }
    const TVkRequests* requests = vkRequests_.get();
    // Only the first user of the library is fetched.
    const TUser user = library.User(0);
    vkWorker_->Run([requests, user] { return FetchUserAudio(*requests, user, true); },
                   [this, done = std::move(done)](std::shared_ptr<TVkListAnswer>& answer) {
                       // The answer is applied to the session's model, and done reports whether
                       // the model now holds any track.
                       ApplyListAnswer(*answer, session_->Model(), true);
                       done(session_->Model().Count() > 0);
                   });
}

void PlayerApp::FillFromCurrentList() {
    // Nothing happens if no list was kept from a previous run.
    if (QFileInfo::exists(CurListPath()))
        session_->Model().VNPL_Load(CurListPath(), true);
}

void PlayerApp::LoadWindows() {
    const IniStore ini(SettingsFilePath());
    const WindowSettings w = LoadWindowSettings(ini, Metrics());
    playList_->resize(w.PlayList.Width, w.PlayList.Height);
    // The layout runs after the resize so that the playlist's parts fit the stored size before the
    // window is moved.
    playList_->RunLayout();
    playList_->move(w.PlayList.pos_x, w.PlayList.pos_y);
    session_->Select(w.PlayList.Playind);
    // The stored selection also becomes the played index, so the controller's list starts on that
    // track.
    session_->Model().SetPlayedIndex(session_->Model().ItemIndex());
    playList_->SetRepeatAll(w.PlayList.repeatAll);
    playList_->SetRandomOrder(w.PlayList.random);
    equalizer_->move(w.EQ.pos_x, w.EQ.pos_y);
    // The equalizer is switched on through its toggle button, as if the button were pressed.
    if (w.EQ.EqStart)
        equalizer_->PressToggle();
    mainWindow_->ApplyWindowSettings(w.Main);
    equalizer_->ApplyPositions(w.EqPos);
}

PlayerOptions PlayerApp::LoadOptions() {
    const IniStore ini(SettingsFilePath());
    // The stored options fully replace the model's values and are then pushed into the session,
    // the playlist window and the controller.
    options_.Load(::LoadOptions(ini, VKMusicFolder()));
    const PlayerOptions& o = options_.Values();
    session_->SetFileAddMode(o.FileAddMode);
    session_->SetPlayListAddMode(o.PlayListAddMode);
    session_->SetOpenFromParams(o.OpenFromParams);
    playList_->SetNoLeaveDeskPl(o.NoLeaveDeskPl);
    playList_->SetShowItemHint(o.ShowItemHint);
    controller_->SetOutputVolume(o.CangeSysVol);
    return o;
}

void PlayerApp::Resume() {
    const IniStore ini(SettingsFilePath());
    const ResumeSettings r = LoadResumeSettings(ini);
    // Resuming needs both a stored playing state and the RunPlay option. If either is missing,
    // nothing is opened.
    if (!r.setplay || !options_.Values().RunPlay)
        return;
    // The position is set before the track is opened and is passed to Open2Play again.
    controller_->SetTrPos(r.playpos);
    session_->PlaySelected(false);
    const PTrackData track = session_->Model().GetItem_(session_->Model().PlayedIndex());
    // If no track sits at the played index, nothing is opened.
    if (track)
        controller_->Open2Play(track, r.playpos, r.Pause);
}

void PlayerApp::OpenArguments(const QStringList& arguments) {
    session_->OpenFromParamStr(arguments);
}

void PlayerApp::OpenPendingNames() {
    session_->OpenFromCdataList();
}

void PlayerApp::ShowMainWindow() {
    const IniStore ini(SettingsFilePath());
    mainWindow_->ApplyPlaceAndForm(LoadMainSettings(ini, Metrics()));
    mainWindow_->show();
    // The map request leaves for the X server now; the first paint waits for the fonts and the other
    // windows (CompleteWindows), so that it draws the finished window.
    SendWindowRequests();
}

bool PlayerApp::CompleteSkin() {
    // std::exchange clears the flag, so only the first call after a split load does any work.
    // Later calls, and loads that were not split, return true at once.
    if (!std::exchange(wholeSkinPending_, false))
        return true;
    std::optional<TSkin> whole = skinPrefetch_->Take(skinPath_);
    skinPrefetch_.reset();
    // The whole package is kept only if it arrived and the playlist window can use it.
    if (whole && TPlay_List::SkinFits(*whole)) {
        SharedSkin() = std::move(*whole);
        return true;
    }
    // A later part of the package failed: the load goes as any failed one, to the default skin.
    return LoadWholeSkin(skinPath_);
}

bool PlayerApp::CompleteWindows() {
    // The signal goes out before the skin is completed and the other windows are made.
    emit MainWindowShown();
    if (!CompleteSkin())
        return false;
    // The companion windows are created, then wired, then given skin menus and the skin, in that
    // order, because each step uses what the one before it made.
    CreateCompanions();
    WireWindows();
    WireOptions();
    FillSkinMenus();
    ApplyCompanionSkin();
    // By now the server has answered the map: the window is painted before the modules load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return true;
}

void PlayerApp::HideMainWindow() {
    mainWindow_->hide();
}
