/*
 * Connects the VK window to the tray, the playlist window and the playback controller. The TVK_MUS
 * window is made only on the first Window() call. Both open entries lead to OpenVkWindow, which
 * picks a step from interaction, sign-in and a saved login. It either shows the window, opens the
 * options, or signs in on the window's worker, with signingIn_ blocking repeat opens until the
 * answer. Skin and download handler settings that come before the window are stored and handed
 * over in MakeWindow, and passed on at once when it already exists. Event filters refresh the
 * playlist window's VK state just before it needs it.
 */
#include "app/vk_window_wiring.h"

#include "app/vk_user_menu.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/product_name.h"
#include "desktop/player_tray.h"
#include "playback/engine_unit.h"
#include "playback/playback_controller.h"
#include "playlist/track_list_model.h"
#include "skin/img_button.h"
#include "skin/img_play_list.h"
#include "skin/list_update.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/net_open_dlg.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_music_session.h"
#include "vk/vk_open_gate.h"
#include "vk/vk_sign_in.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace {

// The VK window's list as the list the player follows.
class VkListFollower : public FollowedList {
public:
    explicit VkListFollower(TVK_MUS& window) : window_(window) {}
    int Count() const override { return window_.Main_PlayList()->Count(); }
    int PlayedIndex() const override { return window_.Main_PlayList()->PlayedIndex(); }
    void SetPlayedIndex(int index) override { window_.Main_PlayList()->SetPlayedIndex(index); }
    // Rows are read from the VK window's model, while count and played index come from its list
    // view.
    PTrackData Item(int index) const override { return window_.Model().GetItem_(index); }
    TPlayListModel* ListModel() override { return &window_.Model(); }
    void Select(int index) override {
        window_.Main_PlayList()->SetItemIndex(index);
        window_.Main_PlayList()->MakeVisible(index);
    }
    // Playing the selected row goes through the same path as a double click in the VK window.
    void PlaySelected() override { window_.ListDoubleClick(); }
    // The list mirrors VK: records leave it only through "Удалить".
    void DeleteSelected() override {}
    // The VK list takes no files from disk, so the dialog request is ignored.
    void AddFilesDialog() override {}
    int RandomIncBest(int count, int rang) override { return window_.Model().RandomIncBest(count, rang); }
    void Repaint() override { window_.Main_PlayList()->update(); }

private:
    TVK_MUS& window_;
};

// Used as the title of every message box shown here.
const QString kTitle = ProductName();

} // namespace

VkWindowWiring::VkWindowWiring(const VkWindowDeps& deps) : deps_(deps) {
    TPlay_List* playList = &deps_.playList;
    // Both entries are kept so ShowWindow and the window's Shown signal can enable them again.
    trayEntry_ = deps_.tray.VkEntry();
    playlistEntry_ = playList->VkAddEntry();
    connect(&deps_.tray, &PlayerTray::VkChosen, this, [this] { OpenVkWindow(trayEntry_); });
    connect(playList, &TPlay_List::VKMusicRequested, this, [this] { OpenVkWindow(playlistEntry_); });
    connect(playList, &TPlay_List::AddToVKRequested, this, &VkWindowWiring::AddTrackToOwn);
    // Showing VK track information makes the window when it does not exist yet. The destructor
    // clears this callback.
    playList->SetShowVKTrackInfo([this](TTrackData& track) { return Window().ShowTrackInfo(track); });

    // The playlist window learns the VK state when it needs it: as its list menu button goes down
    // (before it decides about "Пользователи VK") and before its row menu opens.
    if (TImgButton* listButton = playList->ListMenuButton())
        listButton->installEventFilter(this);
    // The list button is filtered for mouse presses and the playlist itself for context menus (see
    // eventFilter).
    playList->installEventFilter(this);
    // Sets the playlist window's state once at start, before any menu is opened.
    RefreshVkState();
}

TVK_MUS& VkWindowWiring::Window() {
    if (!window_)
        MakeWindow();
    return *window_;
}

void VkWindowWiring::MakeWindow() {
    // The follower wraps this window; the controller gets it only when the window asks to be
    // followed.
    window_ = std::make_unique<TVK_MUS>(deps_.netvora, CacheFolder());
    TVK_MUS* window = window_.get();
    follower_ = std::make_unique<VkListFollower>(*window);
    window->SetBusyWindow(deps_.busy);

    // Profile pages and the tag reader are set only when their dependencies were given.
    if (deps_.profileBases)
        window->SetProfileBases(deps_.profileBases());
    if (TEngineUnit* engine = deps_.engine)
        window->SetTagReader([engine](const QString& link) { return engine->EngineTagInfo(link); });

    TPlay_List* playList = &deps_.playList;
    TVkPlaylistTarget target;
    target.List = &playList->Model();
    // Appended gets the row count from before the append, which FinishAppend needs.
    target.Appended = [playList](int before) {
        playList->FinishAppend(before);
        playList->UpdateScrollBar();
    };
    target.Replaced = [playList] {
        playList->Main_PlayList()->SetItemIndex(0);
        playList->UpdateScrollBar();
    };
    window->SetPlaylistTarget(target);
    // Users added from the window go through AddUserToLibrary, which builds the library first.
    window->SetLibraryAdder([this](const TUser& user) { AddUserToLibrary(user); });
    // Until the download manager takes them, the download entries stay disabled.
    window->SetDownloadHandler(downloadHandler_, groupRunning_);
    // A skin loaded before the window existed is applied here.
    if (skin_)
        window->CallBackSkinLoad(*skin_);

    PlaybackController* controller = &deps_.controller;
    // IsFollowed compares against this same follower pointer.
    connect(window, &TVK_MUS::FollowRequested, this,
            [this, controller] { controller->SetFollowedList(follower_.get()); });
    connect(window, &TVK_MUS::FollowMainRequested, playList, &TPlay_List::FollowMainList);
    connect(window, &TVK_MUS::PlayRequested, this,
            [controller](PTrackData track) { controller->Open2Play(track, 0, false); });
    // KeyDown's result is returned to the window, so the window can tell whether the player used
    // the key.
    window->SetPlayerKeys(
        [controller](QKeyEvent* event) {
            return controller->KeyDown(event->key(), event->modifiers(), true);
        },
        [controller](QKeyEvent* event) { controller->KeyUp(event->key()); });
    // Re-enables both open entries, which ShowWindow turns off while it opens the window.
    connect(window, &TVK_MUS::Shown, this, [this] {
        if (trayEntry_)
            trayEntry_->setEnabled(true);
        if (playlistEntry_)
            playlistEntry_->setEnabled(true);
    });
    // signInNeeded comes first; without it, the options open with no text over them.
    connect(window, &TVK_MUS::SignInNeeded, this, [this] {
        if (deps_.signInNeeded)
            deps_.signInNeeded();
        else if (deps_.openVkOptions)
            deps_.openVkOptions(QString());
    });
}

VkWindowWiring::~VkWindowWiring() {
    // Cleared first so the playlist can no longer call into this object once it is gone.
    deps_.playList.SetShowVKTrackInfo({});
    // The window's requests end before the follower and the bindings they use.
    window_.reset();
}

void VkWindowWiring::SkinLoaded(const TSkin& skin) {
    skin_ = &skin;
    if (window_)
        window_->CallBackSkinLoad(skin);
}

void VkWindowWiring::SetDownloadHandler(TVkDownloadHandler handler, std::function<bool()> groupRunning) {
    downloadHandler_ = std::move(handler);
    groupRunning_ = std::move(groupRunning);
    if (window_)
        window_->SetDownloadHandler(downloadHandler_, groupRunning_);
}

// The user id is passed only when signed in; otherwise an empty string goes with the state.
void VkWindowWiring::RefreshVkState() {
    const bool signedIn = deps_.netvora.IsLoggedIn();
    deps_.playList.SetVKState(deps_.vkInteractionOn(), signedIn,
                              signedIn ? deps_.netvora.GetUserId() : QString());
}

bool VkWindowWiring::eventFilter(QObject* watched, QEvent* event) {
    // A press on any filtered object other than the playlist (the list button), or a context menu
    // on the playlist, refreshes the state. The event is always passed on.
    if ((event->type() == QEvent::MouseButtonPress && watched != &deps_.playList) ||
        (event->type() == QEvent::ContextMenu && watched == &deps_.playList))
        RefreshVkState();
    return QObject::eventFilter(watched, event);
}

void VkWindowWiring::OpenVkWindow(QAction* clicked) {
    // A sign-in is already under way; its answer will show the window.
    if (signingIn_)
        return;
    const bool interactionOn = deps_.vkInteractionOn();
    // Sign-in counts only with interaction on. The saved login is looked up only when signed out,
    // and only after EnsureInitialized succeeds.
    const bool signedIn = interactionOn && deps_.netvora.IsLoggedIn();
    const bool savedLogin = interactionOn && !signedIn && deps_.signIn.EnsureInitialized() &&
                            !deps_.signIn.SavedLogin().isEmpty();
    const TVkOpenStep step = VkOpenStep(interactionOn, signedIn, savedLogin);
    if (step == TVkOpenStep::Show) {
        ShowWindow(clicked);
        return;
    }
    if (step != TVkOpenStep::SignInSaved) {
        // Nothing to open yet: the user is shown where VK is switched on and signed in to.
        if (deps_.openVkOptions)
            deps_.openVkOptions(VkOpenStepText(step));
        return;
    }
    // Signing in waits for the network: it runs with the window's requests, off this thread.
    signingIn_ = true;
    TVkSignIn* signIn = &deps_.signIn;
    // Window() makes the window if needed, because its session's worker runs the sign-in.
    Window().Session().Worker().Run(
        [signIn] { return signIn->SignInWithoutSender(); },
        [this, clicked](int result) {
            signingIn_ = false;
            // Only these two results show a message box. A wrong password opens the options
            // instead, and any other failure just ends here.
            if (result == NETVORA_LOGIN_NO_CONNECTION || result == NETVORA_LOGIN_ACCESS_ERROR)
                QMessageBox(QMessageBox::Question, kTitle, TVkSignIn::MessageFor(result), QMessageBox::Ok)
                    .exec();
            // The saved sign-in no longer holds: the user signs in again where that is done.
            if (result == NETVORA_LOGIN_WRONG_PASSWORD && deps_.openVkOptions)
                deps_.openVkOptions(VkOpenStepText(TVkOpenStep::AskToSignIn));
            if (result != NETVORA_LOGIN_OK)
                return;
            // After a good sign-in, the state is refreshed and the user entries are built before
            // the window is shown for the same entry.
            RefreshVkState();
            deps_.userMenu.BuildIfEmpty();
            ShowWindow(clicked);
        });
}

void VkWindowWiring::ShowWindow(QAction* clicked) {
    // The entry stays disabled while the list is updated and the window is shown, so a second
    // click cannot start another open.
    if (clicked)
        clicked->setEnabled(false);
    TVK_MUS& window = Window();
    window.UpdateVKList();
    window.show();
    window.raise();
    window.activateWindow();
    // A window already on screen gets no new show event; the entry comes back all the same.
    if (clicked)
        clicked->setEnabled(true);
}

void VkWindowWiring::AddTrackToOwn(PTrackData track) {
    // A null track or a signed-out state does nothing; the window is made only when the request
    // can be sent.
    if (!track || !deps_.netvora.IsLoggedIn())
        return;
    // Once added, the playlist's record is the user's own.
    Window().Session().AddToOwn(
        *track,
        [this](bool added) {
            QMessageBox::information(&deps_.playList, kTitle,
                                     added ? QStringLiteral("Аудиозапись добавлена")
                                           : QStringLiteral("Ошибка при добавлении"));
            if (added)
                RefreshVkState();
        },
        &deps_.playList.Model());
}

void VkWindowWiring::AddUserToLibrary(const TUser& user) {
    VkUserMenu* menu = &deps_.userMenu;
    // AddUser runs only after the build. When nothing was built (for example, interaction is off)
    // and the library is empty, AddUser ignores the user.
    deps_.userMenu.BuildIfEmpty([menu, user] { menu->AddUser(user); });
}
