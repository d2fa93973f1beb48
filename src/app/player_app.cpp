#include "app/player_app.h"

#include "app/interface_messages.h"
#include "app/vk_link_renewal.h"
#include "desktop/file_types.h"
#include "app/download_wiring.h"
#include "app/playlist_follower.h"
#include "app/vk_user_menu.h"
#include "core/app_folders.h"
#include "desktop/desktop_integration.h"
#include "core/ini_store.h"
#include "core/name_helpers.h"
#include "core/text_codec.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "ui/main/about_dlg.h"
#include "playback/engine_adapters.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "desktop/mpris_service.h"
#include "playback/playback_controller.h"
#include "desktop/player_tray.h"
#include "ui/main/skinned_hints.h"
#include "playlist/playlist_session.h"
#include "playlist/track_list_model.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/list_update.h"
#include "ui/playlist/net_open_dlg.h"
#include "ui/playlist/play_list.h"
#include "ui/playlist/window_drop_target.h"
#include "skin/img_graphic_hint.h"
#include "skin/skin_chooser.h"
#include "skin/skin_loader.h"
#include "ui/downloads/download_service.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace {

const QString kTitle = QStringLiteral("Vornel beta");
constexpr int kOutputRate = 44100;

} // namespace

// The equalizer window's bands go to the engine unit once it exists.
class AppEqualizerSink : public EqualizerSink {
public:
    TEngineUnit* unit = nullptr;
    void Equalizer(bool on) override {
        if (unit)
            unit->EngineEqualizer(on);
    }
    void SetBand(int band, int value) override {
        if (unit)
            unit->EngineSetBand(band, value);
    }
};

PlayerApp::PlayerApp(QStringList arguments, AppPrompts* prompts, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)), prompts_(prompts),
      session_(std::make_unique<TPlaylistSession>()), eqSink_(std::make_unique<AppEqualizerSink>()) {
    if (!prompts_) {
        ownPrompts_ = std::make_unique<DialogAppPrompts>();
        prompts_ = ownPrompts_.get();
    }
    exitSaver_ = std::make_unique<ExitSaver>(
        static_cast<ExitSteps&>(*this), *prompts_,
        ExitSaver::Paths{SettingsFilePath(), CurListPath(), VKMusicFolder()});
    CreateWindows();
    WireWindows();
    WireOptions();
}

PlayerApp::~PlayerApp() {
    // The worker may still hold the engine unit; it goes before the unit and the modules.
    opener_.reset();
    vkUserMenu_.reset();
    mpris_.reset();
    controller_.reset();
}

void PlayerApp::CreateWindows() {
    QApplication::setApplicationDisplayName(kTitle);
    mainWindow_ = std::make_unique<TMain_Window>(options_);
    playList_ = std::make_unique<TPlay_List>(*session_);
    equalizer_ = std::make_unique<TEQ_BOX>(*eqSink_, options_, EQStylesFolder());
    urlDialog_ = std::make_unique<TNet_OpenDLG>();
    busyWindow_ = std::make_unique<TList_Update>();
    headerEditor_ = std::make_unique<TList_TEG>();
    skinChooser_ = std::make_unique<TSkinList>();
    openModeDialog_ = std::make_unique<TList_Open>();
    about_ = std::make_unique<TAbout_DLG>(ProgramFolder() + QStringLiteral("HotKeys.txt"));
    tray_ = std::make_unique<PlayerTray>();
    hints_ = std::make_unique<SkinnedHints>();
    follower_ = std::make_unique<PlaylistFollower>(*session_);
}

void PlayerApp::WireWindows() {
    mainWindow_->SetCompanions(playList_.get(), equalizer_.get());
    playList_->SetBusyWindow(busyWindow_.get());
    playList_->SetHeaderEditor(headerEditor_.get());
    playList_->SetOpenModeDialog(openModeDialog_.get());
    playList_->SetUrlDialog(urlDialog_.get());
    session_->SetSavedListsFolder(PlayListsFolder());
    // Lorvane's tag window for a local file, owned by the main window; its window id leads back to
    // the widget, which the list keeps to know whether the window is still open.
    playList_->SetShowTagDialog([this](const QString& file) -> QWidget* {
        if (!modules_.lorvane)
            return nullptr;
        const std::uintptr_t id = modules_.lorvane->ShowTagDLGFromFile(file, mainWindow_->winId());
        return id ? QWidget::find(static_cast<WId>(id)) : nullptr;
    });
    for (QWidget* window : {static_cast<QWidget*>(mainWindow_.get()), static_cast<QWidget*>(playList_.get()),
                            static_cast<QWidget*>(equalizer_.get())})
        busyWindow_->RegisterWindow(window);

    // Files dropped on the main window go to the list and the first of them plays.
    new WindowDropTarget(*mainWindow_, [this](const QStringList& names) { session_->DropNames(names, true); });
    connect(mainWindow_.get(), &TMain_Window::FirstShown, this, [this] {
        tray_->Show();
        startupDone_ = true;
    });
    connect(mainWindow_.get(), &TMain_Window::StatusShown, tray_.get(), &PlayerTray::ShowStatus);
    connect(mainWindow_.get(), &TMain_Window::CloseRequested, this, &PlayerApp::QuitRequested);
    // A second choice must bring an about box hidden behind other windows back to the front.
    const auto showAbout = [this] {
        about_->show();
        about_->raise();
        about_->activateWindow();
    };
    connect(mainWindow_.get(), &TMain_Window::AboutRequested, this, showAbout);
    connect(equalizer_.get(), &TEQ_BOX::CloseRequested, mainWindow_.get(),
            &TMain_Window::PressEqualizerToggle);
    connect(playList_.get(), &TPlay_List::CloseRequested, mainWindow_.get(),
            &TMain_Window::PressPlaylistToggle);
    connect(playList_.get(), &TPlay_List::OptionsRequested, this, &PlayerApp::ShowOptionsWindow);
    connect(playList_.get(), &TPlay_List::VKMusicRequested, this, &PlayerApp::ShowVkWindow);
    connect(playList_.get(), &TPlay_List::AddToVKRequested, this, &PlayerApp::AddTrackToVk);

    connect(tray_.get(), &PlayerTray::Activated, mainWindow_.get(), &TMain_Window::BringToFront);
    connect(tray_.get(), &PlayerTray::AboutChosen, this, showAbout);
    connect(tray_.get(), &PlayerTray::EqualizerChosen, mainWindow_.get(),
            &TMain_Window::PressEqualizerToggle);
    connect(tray_.get(), &PlayerTray::PlaylistChosen, mainWindow_.get(), &TMain_Window::PressPlaylistToggle);
    connect(tray_.get(), &PlayerTray::SkinChosen, this, &PlayerApp::LoadSkinByNum);
    connect(tray_.get(), &PlayerTray::OptionsChosen, this, &PlayerApp::ShowOptionsWindow);
    connect(tray_.get(), &PlayerTray::VkChosen, this, &PlayerApp::ShowVkWindow);
    connect(tray_.get(), &PlayerTray::CloseChosen, this, &PlayerApp::QuitRequested);
    connect(skinChooser_.get(), &TSkinList::skinChosen, this, [this](int index) { LoadSkinByNum(index); });

    TDownloadService::Hooks downloadHooks;
    downloadHooks.downloadFolder = [this] { return options_.Values().DlPath; };
    downloads_ = std::make_unique<TDownloadService>(std::move(downloadHooks));
    WireDownloads(*downloads_, *playList_, *tray_);
}

void PlayerApp::WireOptions() {
    connect(&options_, &OptionsModel::DeviceSelected, this, [this](int devUse) {
        if (engineUnit_ && !engineUnit_->EngineInit(devUse + 1, kOutputRate))
            prompts_->Warning(QStringLiteral("Error initialization output devise"));
    });
    connect(&options_, &OptionsModel::BufferChanged, this, [this](int ms) {
        if (engineUnit_)
            engineUnit_->EngineSetBuffer(ms);
    });
    connect(&options_, &OptionsModel::AutorunChanged, this, [](bool on) {
        if (on)
            AddAutorun(kTitle, QCoreApplication::applicationFilePath());
        else
            RemoveAutorun(kTitle);
    });
    connect(&options_, &OptionsModel::HintChanged, hints_.get(), &SkinnedHints::Apply);
    connect(&options_, &OptionsModel::NumberingChanged, this, [this](bool on) { playList_->SetAddNum(on); });
    connect(&options_, &OptionsModel::ListOpacityChanged, this,
            [this](bool use, int alpha) { playList_->setWindowOpacity(use ? alpha / 255.0 : 1.0); });
    connect(&options_, &OptionsModel::LegacyCodePageChanged, this,
            [](const QString& name) { SetLegacyCodePage(name); });
}

void PlayerApp::ShowOptionsWindow() {
    emit OptionsWindowRequested();
}

void PlayerApp::ShowVkWindow() {
    emit VkWindowRequested();
}

void PlayerApp::AddTrackToVk(PTrackData track) {
    if (track && track->VKFlag && vkRequests_)
        vkRequests_->AddAudio(track->aid, track->owner_id);
}

WindowMetrics PlayerApp::Metrics() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const TSkin& skin = SharedSkin();
    WindowMetrics m;
    m.workWidth = area.right() + 1;
    m.workHeight = area.bottom() + 1;
    m.mainWidth = mainWindow_->width();
    m.mainHeight = mainWindow_->height();
    m.listWidth = skin.Image(spListBack).isNull() ? playList_->width() : skin.Image(spListBack).width();
    m.listHeight = skin.Image(spListOver).isNull() ? playList_->height() : skin.Image(spListOver).height();
    m.eqWidth = equalizer_->width();
    m.eqHeight = equalizer_->height();
    return m;
}

QString PlayerApp::CurListPath() const {
    return AppFolder() + QStringLiteral("CurList.vnpl");
}

void PlayerApp::CopyBundledSkins() {
    // The bundled skins are copied on first run so that the fallback to "Default.vnsk" works as in
    // the user's own folder.
    const QDir bundled(ProgramFolder() + QStringLiteral("Skins"));
    const QString target = SkinsFolder();
    for (const QFileInfo& file : bundled.entryInfoList({QStringLiteral("*.vnsk")}, QDir::Files)) {
        const QString copy = target + file.fileName();
        if (!QFileInfo::exists(copy))
            QFile::copy(file.absoluteFilePath(), copy);
    }
}

bool PlayerApp::ApplySkin() {
    const TSkin& skin = SharedSkin();
    equalizer_->CallBackSkinLoad(skin);
    hints_->SkinLoaded(skin);
    return mainWindow_->CallBackSkinLoad(skin) && playList_->CallBackSkinLoad(skin);
}

void PlayerApp::LoadSkinByNum(int index) {
    const QStringList paths = skinChooser_->SkinPaths();
    if (index < 0 || index >= paths.size())
        return;
    const QSize listSize = playList_->size();
    const TApplySkin apply = [this](const QString&) { return ApplySkin(); };
    skinPath_ = paths[index];
    if (!::LoadSkin(skinPath_, SharedSkin(), SkinsFolder(), apply)) {
        prompts_->Warning(StartupSequence::kSkinMissingText);
        mainWindow_->SetMinMax(1);
        ::LoadSkin(SkinsFolder() + QLatin1String(DefaultSkinFileName), SharedSkin(), SkinsFolder(), apply);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QRect r = mainWindow_->geometry();
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        mainWindow_->move(r.topLeft());
    }
    playList_->resize(listSize.expandedTo(playList_->minimumSize()));
    playList_->RunLayout();
    playList_->update();
    mainWindow_->update();
}

// ---------------------------------------------------------------------------------------------
// Start-up steps

bool PlayerApp::Startup() {
    StartupSequence sequence(static_cast<StartupSteps&>(*this), *prompts_);
    return sequence.Run(arguments_);
}

EarlySettings PlayerApp::LoadEarly() {
    const IniStore ini(SettingsFilePath());
    const EarlySettings early = LoadEarlySettings(ini);
    CopyBundledSkins();
    skinChooser_->SetSkinsFolder(SkinsFolder());
    skinChooser_->UpdataSkinList();
    PlayerOptions o = options_.Values();
    o.OpenFromParams = early.OpenFromParams;
    o.CheckExt = early.CheckExt;
    options_.Change(o);
    session_->SetOpenFromParams(early.OpenFromParams);
    QStringList names;
    for (const QString& path : skinChooser_->SkinPaths())
        names << ExtractBaseName(path);
    tray_->SetSkinNames(names);
    return early;
}

bool PlayerApp::LoadSkin(const QString& storedPath) {
    const TApplySkin apply = [this](const QString&) { return ApplySkin(); };
    const int result = LoadSkinWithFallback(storedPath, SharedSkin(), SkinsFolder(), apply);
    if (result < 0)
        return false;
    skinPath_ = result == 0 ? storedPath : SkinsFolder() + QLatin1String(DefaultSkinFileName);
    return true;
}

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
    vkRequests_->SetMessageHandler(OnInterfaceThread(this, [this](const QString& text) { prompts_->Message(text); }));
    vkSignIn_ = std::make_unique<TVkSignIn>(netvora);
    vkUserMenu_ = std::make_unique<VkUserMenu>(*session_, *playList_, *vkRequests_, netvora,
                                               PlayListsFolder() + QLatin1String(TVkUserLibrary::kFileName),
                                               [this] { return options_.Values().VKLogin; });
    vkUserMenu_->SetBusyWindow(busyWindow_.get());
    engineUnit_ = std::make_unique<TEngineUnit>(*modules_.engine);
    eqSink_->unit = engineUnit_.get();
    enginePlayback_ = std::make_unique<EngineUnitPlayback>(*engineUnit_);

    TOpenHooks hooks;
    hooks.interfaceObject = mainWindow_.get();
    hooks.repaintList = [this] { session_->Refresh(); };
    hooks.renewVkLinks = [this] { RenewFollowedVkLinks(); };
    hooks.isLoggedIn = [this] { return modules_.netvora->IsLoggedIn(); };
    hooks.setVkStatus = [this](const TTrackData& track) {
        {
            std::lock_guard lock(vkStatus_.mutex);
            if (!vkStatus_.text)
                vkStatus_.text = vkRequests_->GetStatus(modules_.netvora->GetUserId());
        }
        vkRequests_->SetStatus(QString(), &track);
    };
    hooks.getLyrics = [this](const QString& id) { return SplitTextLines(vkRequests_->GetLyrics(id)); };
    opener_ = std::make_unique<ThreadTrackOpener>(
        *engineUnit_, modules_.lorvane.get(),
        [this] {
            const PlayerOptions& o = options_.Values();
            return TOpenOptions{o.ReadFromTeg, o.VKReadFromTeg, o.VKLogin, o.TranslateName, o.OutText};
        },
        hooks);
    controller_ = std::make_unique<PlaybackController>(*enginePlayback_, *opener_, *mainWindow_);
    opener_->SetCompletion([this](const OpenResult& result) { controller_->OpenCompleted(result); });
    controller_->SetFollowedList(follower_.get());
    controller_->SetOnOpened([this] { equalizer_->UpduteEQ(); });
    controller_->SetOrderSource([this] { return playList_->RandomOrder(); },
                                [this] { return playList_->RepeatAll(); });
    mainWindow_->SetController(controller_.get());

    connect(session_.get(), &TPlaylistSession::PlayRequested, this,
            [this](PTrackData track) { controller_->Open2Play(track, 0, false); });
    const auto follow = [this] { controller_->SetFollowedList(follower_.get()); };
    connect(session_.get(), &TPlaylistSession::Followed, this, follow);
    connect(playList_.get(), &TPlay_List::FollowMainList, this, follow);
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
    mprisHooks.currentTrack = [this] {
        const FollowedList* list = controller_->CurList();
        return list ? list->Item(list->PlayedIndex()) : nullptr;
    };
    mprisHooks.raise = [this] { mainWindow_->BringToFront(); };
    mprisHooks.quit = [this] { emit QuitRequested(); };
    mpris_ = std::make_unique<MprisService>(*controller_, mprisHooks);
    mpris_->Register();
    modulesReady_ = true;
}

void PlayerApp::RenewFollowedVkLinks() {
    VkLinkRenewal steps;
    steps.pauseWatchdog = [this] { controller_->PauseOpenWatchdog(); };
    steps.resumeWatchdog = [this] { controller_->ResumeOpenWatchdog(); };
    steps.isLoggedIn = [this] { return modules_.netvora->IsLoggedIn(); };
    steps.login = [this] { return vkSignIn_->EnsureInitialized() ? vkSignIn_->SignInWithoutSender() : -1; };
    steps.beginBusy = [this] { busyWindow_->ShowBusy(); };
    steps.endBusy = [this] { busyWindow_->CloseBusy(); };
    steps.renewLinks = [this] {
        FollowedList* list = controller_->CurList();
        if (TPlayListModel* model = list ? list->ListModel() : nullptr)
            vkRequests_->UpdateVKLinks(*model);
    };
    RenewVkLinks(steps);
}

bool PlayerApp::FileTypesRegistered() {
    return AllFileTypesRegistered();
}

void PlayerApp::RegisterFileTypes() {
    RegisterAllFileTypes();
}

void PlayerApp::SwitchOffFileTypeCheck() {
    PlayerOptions changed = options_.Values();
    changed.CheckExt = false;
    options_.Change(changed);
}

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

int PlayerApp::SignIn() {
    return vkSignIn_->SignInWithoutSender();
}

void PlayerApp::SignedIn() {
    {
        std::lock_guard lock(vkStatus_.mutex);
        vkStatus_.text.reset();
        if (modules_.netvora->IsLoggedIn())
            vkStatus_.text = vkRequests_->GetStatus(modules_.netvora->GetUserId());
    }
    vkUserMenu_->BuildIfEmpty();
}

bool PlayerApp::IsSignedIn() {
    return modules_.netvora->IsLoggedIn();
}

void PlayerApp::ShowBusy() {
    busyWindow_->CentreOnScreen();
    busyWindow_->ShowBusy();
}

void PlayerApp::CloseBusy() {
    playList_->UpdateScrollBar();
    busyWindow_->CloseBusy();
    busyWindow_->RestorePlace();
}

bool PlayerApp::FillFromVk() {
    const TVkUserLibrary& library = vkUserMenu_->Library();
    if (!library.IsEmpty())
        vkRequests_->GetUserAudio(library.User(0), session_->Model(), true);
    return session_->Model().Count() > 0;
}

void PlayerApp::FillFromCurrentList() {
    if (QFileInfo::exists(CurListPath()))
        session_->Model().VNPL_Load(CurListPath(), true);
}

void PlayerApp::LoadWindows() {
    const IniStore ini(SettingsFilePath());
    const WindowSettings w = LoadWindowSettings(ini, Metrics());
    playList_->resize(w.PlayList.Width, w.PlayList.Height);
    playList_->RunLayout();
    playList_->move(w.PlayList.pos_x, w.PlayList.pos_y);
    session_->Select(w.PlayList.Playind);
    session_->Model().SetPlayedIndex(session_->Model().ItemIndex());
    playList_->SetRepeatAll(w.PlayList.repeatAll);
    playList_->SetRandomOrder(w.PlayList.random);
    equalizer_->move(w.EQ.pos_x, w.EQ.pos_y);
    if (w.EQ.EqStart)
        equalizer_->PressToggle();
    mainWindow_->ApplyWindowSettings(w.Main);
    equalizer_->ApplyPositions(w.EqPos);
}

PlayerOptions PlayerApp::LoadOptions() {
    const IniStore ini(SettingsFilePath());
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
    if (!r.setplay || !options_.Values().RunPlay)
        return;
    controller_->SetTrPos(r.playpos);
    session_->PlaySelected(false);
    const PTrackData track = session_->Model().GetItem_(session_->Model().PlayedIndex());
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
    mainWindow_->show();
}

// ---------------------------------------------------------------------------------------------
// Forwarded names and commands

void PlayerApp::ReceiveName(const QString& name) {
    if (!startupDone_) {
        session_->CdataList.append(name);
        return;
    }
    // After start-up a handed-over name is opened as the user's own open would be: a list file
    // goes by the open mode, with its question.
    session_->OpenForwarded(name);
}

void PlayerApp::ReceiveCommand(ForwardCommand command) {
    if (!startupDone_ || !controller_)
        return;
    switch (command) {
    case ForwardCommand::Activate:
        mainWindow_->BringToFront();
        break;
    case ForwardCommand::PlayPause:
        if (mpris_)
            mpris_->PlayPause();
        break;
    case ForwardCommand::Next:
        controller_->PressNext(true);
        break;
    case ForwardCommand::Previous:
        controller_->PressPrevious(true);
        break;
    case ForwardCommand::Stop:
        controller_->DoStop();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Exit

void PlayerApp::ExitRoutine() {
    if (modulesReady_)
        exitSaver_->Run();
}

WindowSettings PlayerApp::CollectWindows() {
    WindowSettings w;
    mainWindow_->CollectWindowSettings(w.Main);
    w.Main.Skin = skinPath_;
    w.PlayList.Width = playList_->width();
    w.PlayList.Height = playList_->height();
    w.PlayList.pos_x = playList_->x();
    w.PlayList.pos_y = playList_->y();
    w.PlayList.Playind = session_->Model().ItemIndex();
    w.PlayList.repeatAll = playList_->RepeatAll();
    w.PlayList.random = playList_->RandomOrder();
    w.EQ.pos_x = equalizer_->x();
    w.EQ.pos_y = equalizer_->y();
    w.EQ.EqStart = equalizer_->EqualizerOn();
    w.EqPos = equalizer_->Positions();
    return w;
}

bool PlayerApp::SaveCurrentList(const QString& path) {
    return session_->SaveListFile(path, session_->Model().ListHeader(), TPlayListFormat::VNPL);
}

bool PlayerApp::SaveVkLibrary() {
    return !vkUserMenu_ || vkUserMenu_->Save();
}

QString PlayerApp::VkLibraryPath() {
    return vkUserMenu_ ? vkUserMenu_->LibraryPath() : QString();
}

void PlayerApp::StopPlayback() {
    if (controller_)
        controller_->DoStop();
    if (engineUnit_)
        engineUnit_->EngineStop(true);
}

void PlayerApp::RestoreVkStatus() {
    const PlayerOptions& o = options_.Values();
    std::optional<QString> saved;
    {
        std::lock_guard lock(vkStatus_.mutex);
        saved = vkStatus_.text;
    }
    if (saved && modules_.netvora && modules_.netvora->IsLoggedIn() && o.TranslateName && o.VKLogin)
        vkRequests_->SetStatus(*saved, nullptr);
}
