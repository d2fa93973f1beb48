/*
 * Builds, in a fixed order, what runs on the loaded modules. First come the VK requests, sign-in,
 * status keeper and worker, then the user menu and the options login. After them come the engine
 * unit, the track opener, the background tag filler, the playback controller and the media-key
 * service. Last, keys and play-order toggles are wired and modulesReady_ is set. The order
 * matters: each object takes references to ones made before it in parts_. RenewFollowedVkLinks
 * feeds interface-thread steps to WaitForVkLinkRenewal. SignedIn queues a status read on the
 * worker ahead of the library build. EndVkCalls waits briefly for the worker, cancels outstanding
 * calls and destroys the worker.
 */
#include "app/player_app.h"

#include "app/equalizer_sink.h"
#include "app/interface_messages.h"
#include "app/options_wiring.h"
#include "app/playlist_follower.h"
#include "app/vk_link_renewal.h"
#include "app/vk_user_menu.h"
#include "app/vk_window_wiring.h"
#include "core/app_folders.h"
#include "core/name_helpers.h"
#include "core/text_codec.h"
#include "core/widgets/user_prompts.h"
#include "desktop/mpris_service.h"
#include "desktop/player_tray.h"
#include "playback/engine_adapters.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/playback_controller.h"
#include "playback/replay_gain_reader.h"
#include "playback/track_info.h"
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"
#include "playlist/track_list_model.h"
#include "skin/img_button.h"
#include "skin/list_update.h"
#include "skin/skin_loader.h"
#include "ui/downloads/download_service.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "ui/options/options_box.h"
#include "ui/options/vk_page.h"
#include "ui/playlist/play_list.h"
#include "ui/vk/vk_mus.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_status_keeper.h"
#include "vk/vk_worker.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QTabWidget>

#include <chrono>

// What PlayerApp builds on the loaded modules: the engine unit and the playback built on it, the VK
// requests, sign-in, user menu and window, the background tag reader and the media-key service.

void PlayerApp::BuildOnModules() {
    // The binding is dereferenced unchecked: it must be loaded before this runs, and many objects
    // below keep references to it.
    TNetvoraBinding& netvora = *parts_.modules.netvora;
    parts_.vkRequests = std::make_unique<TVkRequests>(netvora);
    // "Вызов api функции не возможен" and its kind reach the user on the interface thread, from
    // whichever thread the request ran on.
    parts_.vkRequests->SetMessageHandler(
        OnInterfaceThread(this, [this](const QString& text) { prompts_->Notice(nullptr, text); }));
    parts_.vkSignIn = std::make_unique<TVkSignIn>(netvora);
    parts_.vkStatus = std::make_unique<TVkStatusKeeper>(netvora);
    // The worker's cancel callback cancels calls with false; EndVkCalls later cancels with true.
    // It captures the binding by reference, so the binding must outlive the worker.
    parts_.vkWorker = std::make_unique<TVkWorker>(this, [&netvora] { netvora.CancelCalls(false); });
    // The VKLogin option is read at each call, so switching it takes effect without rebuilding the
    // menu.
    parts_.vkUserMenu = std::make_unique<VkUserMenu>(
        *parts_.session, *parts_.playList, *parts_.vkRequests, netvora, *parts_.vkWorker,
        PlayListsFolder() + QLatin1String(TVkUserLibrary::kFileName),
        [this] { return parts_.options.Values().VKLogin; });
    parts_.vkUserMenu->SetBusyWindow(parts_.busyWindow.get());
    VkOptionsLogin::Hooks vkHooks;
    vkHooks.worker = parts_.vkWorker.get();
    vkHooks.userName = [this](const QString& uid) {
        constexpr bool kWithPhoto = false;
        // Asked without the photo; an unknown user gives an empty name.
        const std::unique_ptr<TUser> user = parts_.vkRequests->GetUser(uid, kWithPhoto);
        return user ? user->Name : QString();
    };
    // A sign-in from the options page goes through SignedIn with an empty continuation.
    vkHooks.signedIn = [this] { SignedIn({}); };
    vkHooks.restoreStatus = [this] {
        // The same rule as at exit; broadcasting was on until the user just switched it off.
        TVkStatusKeeper* status = parts_.vkStatus.get();
        TVkRequests* requests = parts_.vkRequests.get();
        // Read here on the interface thread before queuing, so the worker job only sees a copied
        // flag.
        const bool interactionOn = parts_.options.Values().VKLogin;
        parts_.vkWorker->Run(
            [status, requests, interactionOn] { return status->Restore(*requests, interactionOn, true); },
            [](bool) {});
    };
    // Must follow the creation of the sign-in and the worker, because the hooks hold the worker
    // pointer.
    parts_.optionsWiring->ModulesLoaded(*parts_.vkSignIn, netvora, std::move(vkHooks));
    parts_.engineUnit = std::make_unique<TEngineUnit>(*parts_.modules.engine);
    // From here on, equalizer changes reach the engine unit.
    parts_.eqSink->unit = parts_.engineUnit.get();
    parts_.enginePlayback = std::make_unique<EngineUnitPlayback>(*parts_.engineUnit);

    TOpenHooks hooks;
    hooks.interfaceObject = parts_.mainWindow.get();
    hooks.repaintList = [this] { parts_.session->Refresh(); };
    hooks.renewVkLinks = [this](const std::function<bool()>& cancelled) { RenewFollowedVkLinks(cancelled); };
    hooks.isLoggedIn = [this] { return parts_.modules.netvora->IsLoggedIn(); };
    hooks.setVkStatus = [this](const TTrackData& track) {
        parts_.vkStatus->Broadcast(*parts_.vkRequests, track);
    };
    hooks.getLyrics = [this](const QString& id) { return SplitTextLines(parts_.vkRequests->GetLyrics(id)); };
    hooks.replayGain = &ReadEntryReplayGain;
    parts_.opener = std::make_unique<ThreadTrackOpener>(
        *parts_.engineUnit, parts_.modules.lorvane.get(),
        [this] {
            // A fresh copy of the five settings is built at each open, so changed options apply to
            // the next track opened.
            const PlayerOptions& o = parts_.options.Values();
            return TOpenOptions{o.ReadFromTeg, o.VKReadFromTeg, o.VKLogin, o.TranslateName, o.OutText};
        },
        hooks);
    // Names and figures of added tracks are read in the background, as their first open would.
    parts_.tagFiller = std::make_unique<TTagFiller>(
        parts_.session->Model(),
        [this](const QString& file, const std::atomic<bool>& stop) {
            // The stop flag is passed on so the filler can abandon a read it no longer needs.
            return ReadFileTrackInfo(*parts_.engineUnit, parts_.modules.lorvane.get(), file, &stop);
        },
        [this] { return parts_.options.Values().ReadFromTeg; });
    parts_.tagFiller->Attach(*parts_.session);
    parts_.playList->SetTagFiller(parts_.tagFiller.get());
    parts_.controller =
        std::make_unique<PlaybackController>(*parts_.enginePlayback, *parts_.opener, *parts_.mainWindow);
    // Set only after the controller exists, because the completion calls it; every open result
    // goes back to the controller.
    parts_.opener->SetCompletion(
        [this](const OpenResult& result) { parts_.controller->OpenCompleted(result); });
    parts_.controller->SetFollowedList(parts_.follower.get());
    // The equalizer is refreshed after each successful open.
    parts_.controller->SetOnOpened([this] { parts_.equalizer->UpdateEQ(); });
    // Random and repeat-all are read from the playlist toggles at each call, not copied here.
    parts_.controller->SetOrderSource([this] { return parts_.playList->RandomOrder(); },
                                      [this] { return parts_.playList->RepeatAll(); });
    parts_.mainWindow->SetController(parts_.controller.get());
    // Needs the controller, the opener and the engine unit, all made above.
    WireGaplessAndGain();

    connect(parts_.session.get(), &TPlaylistSession::PlayRequested, this, [this](PTrackData track) {
        // A track asked for by the session plays from position 0, not paused.
        constexpr int kFromStart = 0;
        constexpr bool kPaused = false;
        parts_.controller->Open2Play(track, kFromStart, kPaused);
    });
    // Both the session and the playlist window re-point the controller to the same follower
    // object.
    const auto follow = [this] { parts_.controller->SetFollowedList(parts_.follower.get()); };
    connect(parts_.session.get(), &TPlaylistSession::Followed, this, follow);
    connect(parts_.playList.get(), &TPlay_List::FollowMainList, this, follow);
    // The playlist window is the followed list's view; the equalizer is not.
    constexpr bool kFromFollowedList = true;
    const auto keyDown = [this](QKeyEvent* event, bool& consumed) {
        // The controller's answer decides whether the playlist window treats the key as handled.
        consumed = parts_.controller->KeyDown(event->key(), event->modifiers(), kFromFollowedList);
    };
    const auto keyUp = [this](QKeyEvent* event, bool&) { parts_.controller->KeyUp(event->key()); };
    connect(parts_.playList.get(), &TPlay_List::KeyDown, this, keyDown);
    connect(parts_.playList.get(), &TPlay_List::KeyUp, this, keyUp);
    parts_.equalizer->SetKeyHandlers(
        [this](QKeyEvent* event) {
            // The equalizer passes false, so its keys are not taken as coming from the followed
            // list's view.
            return parts_.controller->KeyDown(event->key(), event->modifiers(), !kFromFollowedList);
        },
        [this](QKeyEvent* event) { parts_.controller->KeyUp(event->key()); });

    MprisService::Hooks mprisHooks;
    mprisHooks.currentTrack = [this] {
        // Null when no list is followed.
        const FollowedList* list = parts_.controller->CurList();
        return list ? list->Item(list->PlayedIndex()) : nullptr;
    };
    mprisHooks.raise = [this] { parts_.mainWindow->BringToFront(); };
    mprisHooks.quit = [this] { emit QuitRequested(); };
    mprisHooks.order = [this] {
        return MprisService::PlayOrder{parts_.mainWindow->RepeatOne(), parts_.playList->RepeatAll(),
                                       parts_.playList->RandomOrder()};
    };
    // All three toggles are set from the request, including ones that did not change.
    mprisHooks.setOrder = [this](const MprisService::PlayOrder& order) {
        parts_.mainWindow->SetRepeatOne(order.repeatOne);
        parts_.playList->SetRepeatAll(order.repeatAll);
        parts_.playList->SetRandomOrder(order.random);
    };
    // Registered on the bus after the main window's first show.
    parts_.mpris = std::make_unique<MprisService>(*parts_.controller, mprisHooks);
    // Repeat-one comes from the main window's signal; repeat-all and random come from the playlist
    // buttons below.
    connect(parts_.mainWindow.get(), &TMain_Window::RepeatOnePressed, parts_.mpris.get(),
            &MprisService::OrderChanged);
    for (TImgButton* toggle : {parts_.playList->RepeatAllButton(), parts_.playList->RandomButton()})
        connect(toggle, &TImgButton::clicked, parts_.mpris.get(), &MprisService::OrderChanged);
    // If the options window already exists, SetDeviceSource lists the devices at once.
    parts_.optionsWiring->SetDeviceSource([this] { return parts_.engineUnit->EngineDeviceList(); });
    skins_.ShowName();
    BuildVkWindow();
    // Set last: ExitRoutine saves only when this and startupDone_ are both true, so a start that
    // fails midway saves nothing.
    modulesReady_ = true;
}

void PlayerApp::BuildVkWindow() {
    // An expired sign-in is renewed where the user signs in: the options window's VK page.
    parts_.vkWindow = std::make_unique<VkWindowWiring>(
        VkWindowDeps{*parts_.modules.netvora, *parts_.vkSignIn, *parts_.vkUserMenu, *parts_.playList,
                     *parts_.tray, *parts_.controller, parts_.busyWindow.get(), parts_.engineUnit.get(),
                     [this] { return parts_.options.Values().VKLogin; },
                     [this] {
                         const PlayerOptions& o = parts_.options.Values();
                         return TVkProfileBases{o.VkUserPage, o.VkGroupPage};
                     },
                     [this](const QString& text) {
                         // Creates the options window if needed, shows it on the VK page, and adds
                         // a message only when the text is non-empty.
                         TOptions_BOX& box = parts_.optionsWiring->Window();
                         box.ShowOptions();
                         box.Pages()->setCurrentWidget(box.Vk());
                         if (!text.isEmpty())
                             box.ShowMessage(QMessageBox::Information, text);
                     },
                     [this] { parts_.optionsWiring->SignInRefused(); }});
    // The current skin is handed over right after creation.
    parts_.vkWindow->SkinLoaded(SharedSkin());
    parts_.vkWindow->SetDownloadHandler(
        [this](const std::vector<TTrackData>& tracks, const TvnPlayList& header, bool wholeList) {
            TVK_MUS* window = &parts_.vkWindow->Window();
            // A whole list goes to a group download under the header's name; otherwise only the
            // first track is downloaded, and an empty selection does nothing.
            if (wholeList)
                parts_.downloads->AskAndDownloadGroup(tracks, header.Name, window);
            else if (!tracks.empty())
                parts_.downloads->DLItem(tracks.front(), window);
        },
        [this] { return parts_.downloads->GroupWindow() != nullptr; });
}

void PlayerApp::RenewFollowedVkLinks(const std::function<bool()>& cancelled) {
    VkLinkRenewal steps;
    steps.pauseWatchdog = [this] { parts_.controller->PauseOpenWatchdog(); };
    steps.resumeWatchdog = [this] { parts_.controller->ResumeOpenWatchdog(); };
    steps.isLoggedIn = [this] { return parts_.modules.netvora->IsLoggedIn(); };
    // The steps run on the interface thread; at the end the VK worker may be gone already.
    steps.login = [this](std::function<void(int)> done) {
        // Fails with -1 at once when the worker is already gone or sign-in cannot initialize, so
        // the wait still ends.
        if (!parts_.vkWorker || !parts_.vkSignIn->EnsureInitialized()) {
            done(-1);
            return;
        }
        TVkSignIn* signIn = parts_.vkSignIn.get();
        // The sign-in runs on the worker, and its result is passed to done.
        parts_.vkWorker->Run([signIn] { return signIn->SignInWithoutSender(); }, std::move(done));
    };
    steps.beginBusy = [this] { parts_.busyWindow->ShowBusy(); };
    steps.endBusy = [this] { parts_.busyWindow->CloseBusy(); };
    steps.renewLinks = [this](std::function<void()> done) {
        FollowedList* list = parts_.controller->CurList();
        TPlayListModel* model = list ? list->ListModel() : nullptr;
        // Without a followed model or a worker, done is called immediately so the renewal wait is
        // not left hanging.
        if (!model || !parts_.vkWorker) {
            done();
            return;
        }
        RenewVkLinksOf(*model, *parts_.vkWorker, *parts_.vkRequests, std::move(done));
    };
    // Blocks the calling thread until the steps finish or cancelled reports that the open ended.
    WaitForVkLinkRenewal(parts_.mainWindow.get(), steps, cancelled);
}

void PlayerApp::SignedIn(std::function<void()> done) {
    TVkStatusKeeper* status = parts_.vkStatus.get();
    TVkRequests* requests = parts_.vkRequests.get();
    // The status is read before the library is built: the worker keeps that order.
    parts_.vkWorker->Run(
        [status, requests] {
            status->SignedIn(*requests);
            return true;
        },
        [](bool) {});
    // The continuation is passed on unchanged; from the options page it is empty.
    parts_.vkUserMenu->BuildIfEmpty(std::move(done));
}

void PlayerApp::EndVkCalls() {
    if (!parts_.vkWorker)
        return;
    // The status goes back at exit if VK answers soon; a silent server gets no longer than this.
    constexpr std::chrono::milliseconds kExitGrace(600);
    // Queued jobs get up to 600 ms to finish before every outstanding call is cancelled.
    parts_.vkWorker->WaitIdle(kExitGrace);
    parts_.modules.netvora->CancelCalls(true);
    // Afterwards the hooks that check parts_.vkWorker, such as the login and link-renewal steps,
    // fall through instead of queuing.
    parts_.vkWorker.reset();
}
