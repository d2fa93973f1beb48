#include "app/player_app.h"

#include "app/file_types.h"
#include "app/playlist_follower.h"
#include "app/vk_user_menu.h"
#include "app/vk_window_wiring.h"
#include "core/app_folders.h"
#include "core/desktop_integration.h"
#include "core/ini_store.h"
#include "core/name_helpers.h"
#include "core/text_codec.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/player/about_dlg.h"
#include "playback/player/engine_adapters.h"
#include "playback/player/eq_box.h"
#include "playback/player/main_window.h"
#include "playback/player/mpris_service.h"
#include "playback/player/playback_controller.h"
#include "playback/player/player_tray.h"
#include "playback/player/skinned_hints.h"
#include "playlist/track_list_model.h"
#include "playlist/window/list_open.h"
#include "playlist/window/list_teg.h"
#include "playlist/window/list_update.h"
#include "playlist/window/net_open_dlg.h"
#include "playlist/window/play_list.h"
#include "playlist/window/window_drop_target.h"
#include "skin/img_graphic_hint.h"
#include "skin/skin_chooser.h"
#include "skin/skin_loader.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

namespace {

const QString kTitle = QStringLiteral("Vornel beta");
const QString kCriticalText =
    QStringLiteral("Critical error at application loading\nPlease reinstall this program");
const QString kSkinMissingText =
    QStringLiteral("Skin not found or skin files are corrupt\nApplication will load standart skin");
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

PlayerApp::PlayerApp(QStringList arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)), eqSink_(std::make_unique<AppEqualizerSink>()) {
    CreateWindows();
    WireWindows();
    WireOptions();
}

PlayerApp::~PlayerApp() {
    // The worker may still hold the engine unit; it goes before the unit and the modules.
    opener_.reset();
    vkWindow_.reset();
    vkUserMenu_.reset();
    mpris_.reset();
    controller_.reset();
}

void PlayerApp::CreateWindows() {
    QApplication::setApplicationDisplayName(kTitle);
    mainWindow_ = std::make_unique<TMain_Window>(options_);
    playList_ = std::make_unique<TPlay_List>();
    equalizer_ = std::make_unique<TEQ_BOX>(*eqSink_, options_, EQStylesFolder());
    urlDialog_ = std::make_unique<TNet_OpenDLG>();
    busyWindow_ = std::make_unique<TList_Update>();
    headerEditor_ = std::make_unique<TList_TEG>();
    skinChooser_ = std::make_unique<TSkinList>();
    openModeDialog_ = std::make_unique<TList_Open>();
    about_ = std::make_unique<TAbout_DLG>(ProgramFolder() + QStringLiteral("HotKeys.txt"));
    tray_ = std::make_unique<PlayerTray>();
    hints_ = std::make_unique<SkinnedHints>();
    follower_ = std::make_unique<PlaylistFollower>(*playList_);
}

void PlayerApp::WireWindows() {
    mainWindow_->SetCompanions(playList_.get(), equalizer_.get());
    playList_->SetBusyWindow(busyWindow_.get());
    playList_->SetHeaderEditor(headerEditor_.get());
    playList_->SetOpenModeDialog(openModeDialog_.get());
    playList_->SetUrlDialog(urlDialog_.get());
    playList_->SetSavedListsFolder(PlayListsFolder());
    for (QWidget* window : {static_cast<QWidget*>(mainWindow_.get()), static_cast<QWidget*>(playList_.get()),
                            static_cast<QWidget*>(equalizer_.get())})
        busyWindow_->RegisterWindow(window);

    // Files dropped on the main window go to the list and the first of them plays.
    new WindowDropTarget(*mainWindow_,
                         [this](const QStringList& names) { playList_->DropNames(names, true); });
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

    connect(tray_.get(), &PlayerTray::Activated, mainWindow_.get(), &TMain_Window::BringToFront);
    connect(tray_.get(), &PlayerTray::AboutChosen, this, showAbout);
    connect(tray_.get(), &PlayerTray::EqualizerChosen, mainWindow_.get(),
            &TMain_Window::PressEqualizerToggle);
    connect(tray_.get(), &PlayerTray::PlaylistChosen, mainWindow_.get(), &TMain_Window::PressPlaylistToggle);
    connect(tray_.get(), &PlayerTray::SkinChosen, this, &PlayerApp::LoadSkinByNum);
    connect(tray_.get(), &PlayerTray::CloseChosen, this, &PlayerApp::QuitRequested);
    connect(skinChooser_.get(), &TSkinList::skinChosen, this, [this](int index) { LoadSkinByNum(index); });
}

void PlayerApp::WireOptions() {
    connect(&options_, &OptionsModel::DeviceSelected, this, [this](int devUse) {
        if (engineUnit_ && !engineUnit_->EngineInit(devUse + 1, kOutputRate))
            QMessageBox::warning(nullptr, kTitle, QStringLiteral("Error initialization output devise"));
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

void PlayerApp::CriticalError() {
    QMessageBox::critical(nullptr, kTitle, kCriticalText);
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
    if (vkWindow_)
        vkWindow_->SkinLoaded(skin);
    return mainWindow_->CallBackSkinLoad(skin) && playList_->CallBackSkinLoad(skin);
}

bool PlayerApp::LoadSkinAtStart(const QString& storedPath) {
    const TApplySkin apply = [this](const QString&) { return ApplySkin(); };
    const int result = LoadSkinWithFallback(storedPath, SharedSkin(), SkinsFolder(), apply);
    if (result < 0) {
        QMessageBox::warning(nullptr, kTitle, kSkinMissingText);
        CriticalError();
        return false;
    }
    skinPath_ = result == 0 ? storedPath : SkinsFolder() + QLatin1String(DefaultSkinFileName);
    return true;
}

void PlayerApp::LoadSkinByNum(int index) {
    const QStringList paths = skinChooser_->SkinPaths();
    if (index < 0 || index >= paths.size())
        return;
    const QSize listSize = playList_->size();
    const TApplySkin apply = [this](const QString&) { return ApplySkin(); };
    skinPath_ = paths[index];
    if (!LoadSkin(skinPath_, SharedSkin(), SkinsFolder(), apply)) {
        QMessageBox::warning(nullptr, kTitle, kSkinMissingText);
        mainWindow_->SetMinMax(1);
        LoadSkin(SkinsFolder() + QLatin1String(DefaultSkinFileName), SharedSkin(), SkinsFolder(), apply);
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

bool PlayerApp::LoadModules() {
    engineModules_ = std::make_unique<TEngineModules>();
    if (!engineModules_->EngineLoad(ModulesFolder() + QStringLiteral("Engine/"))) {
        CriticalError();
        return false;
    }
    netvora_ = std::make_unique<TNetvoraBinding>();
    lorvane_ = std::make_unique<TLorvaneBinding>();
    if (!netvora_->Load(ModulesFolder() + QStringLiteral("Netvora.so")) || !lorvane_->Load(ModulesFolder())) {
        CriticalError();
        return false;
    }
    vkRequests_ = std::make_unique<TVkRequests>(*netvora_);
    vkSignIn_ = std::make_unique<TVkSignIn>(*netvora_);
    vkUserMenu_ = std::make_unique<VkUserMenu>(*playList_, *vkRequests_, *netvora_,
                                               PlayListsFolder() + QLatin1String(TVkUserLibrary::kFileName),
                                               [this] { return options_.Values().VKLogin; });
    vkUserMenu_->SetBusyWindow(busyWindow_.get());
    engineUnit_ = std::make_unique<TEngineUnit>(*engineModules_);
    eqSink_->unit = engineUnit_.get();
    enginePlayback_ = std::make_unique<EngineUnitPlayback>(*engineUnit_);

    TOpenHooks hooks;
    hooks.interfaceObject = mainWindow_.get();
    hooks.repaintList = [this] { playList_->Main_PlayList()->update(); };
    hooks.renewVkLinks = [this] {
        TBusyScope busy(busyWindow_.get());
        // The links of the list playback follows: the VK window's when it was started there.
        const bool vkList = vkWindow_ && vkWindow_->IsFollowed(controller_->CurList());
        vkRequests_->UpdateVKLinks(vkList ? vkWindow_->Window().Model() : playList_->Model());
    };
    hooks.isLoggedIn = [this] { return netvora_->IsLoggedIn(); };
    hooks.setVkStatus = [this](const TTrackData& track) {
        SavedVkStatus& saved = vkStatus_;
        {
            std::lock_guard lock(saved.mutex);
            if (saved.text == QLatin1String("<none>"))
                saved.text = vkRequests_->GetStatus(netvora_->GetUserId());
        }
        vkRequests_->SetStatus(QString(), &track);
    };
    hooks.getLyrics = [this](const QString& id) { return SplitTextLines(vkRequests_->GetLyrics(id)); };
    opener_ = std::make_unique<ThreadTrackOpener>(
        *engineUnit_, lorvane_.get(),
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

    connect(playList_.get(), &TPlay_List::PlayRequested, this,
            [this](PTrackData track) { controller_->Open2Play(track, 0, false); });
    connect(playList_.get(), &TPlay_List::FollowMainList, this,
            [this] { controller_->SetFollowedList(follower_.get()); });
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
    vkWindow_ = std::make_unique<VkWindowWiring>(VkWindowDeps{
        *netvora_, *vkSignIn_, *vkUserMenu_, *playList_, *tray_, *controller_, busyWindow_.get(), engineUnit_.get(),
        [this] { return options_.Values().VKLogin; }, SettingsFilePath()});
    vkWindow_->SkinLoaded(SharedSkin());
    modulesReady_ = true;
    return true;
}

void PlayerApp::CheckFileTypes() {
    if (AllFileTypesRegistered() || !options_.Values().CheckExt)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("WARNING"),
                    QStringLiteral("Некоторые файлы не ассоциированы с Vornel beta\nИсправить это ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        RegisterAllFileTypes();
    } else if (answer == QMessageBox::No) {
        PlayerOptions changed = options_.Values();
        changed.CheckExt = false;
        options_.Change(changed);
    }
}

void PlayerApp::FillPlaylist() {
    const IniStore ini(SettingsFilePath());
    const VkSettings vk = LoadVkSettings(ini);
    PlayerOptions o = options_.Values();
    o.VKLogin = vk.VKLogin;
    o.TranslateName = vk.TranslateName;
    o.OutText = vk.OutText;
    o.DefVkLoad = vk.DefVkLoad;
    options_.Change(o);
    if (o.VKLogin)
        SignInAtStart();
    busyWindow_->CentreOnScreen();
    busyWindow_->ShowBusy();
    filledFromVk_ = false;
    const TVkUserLibrary& library = vkUserMenu_->Library();
    if (netvora_->IsLoggedIn() && o.DefVkLoad) {
        if (!library.IsEmpty())
            vkRequests_->GetUserAudio(library.User(0), playList_->Model(), true);
        filledFromVk_ = playList_->Model().Count() > 0;
    } else if (QFileInfo::exists(CurListPath())) {
        playList_->Model().VNPL_Load(CurListPath(), true);
    }
    playList_->UpdateScrollBar();
    busyWindow_->CloseBusy();
    busyWindow_->RestorePlace();
}

void PlayerApp::SignInAtStart() {
    if (!vkSignIn_->EnsureInitialized())
        return;
    // Nobody ever signed in here: an attempt could only report a wrong login that was never typed.
    if (vkSignIn_->SavedLogin().isEmpty())
        return;
    const int result = vkSignIn_->SignInWithoutSender();
    const QString message = TVkSignIn::MessageFor(result);
    if (!message.isEmpty())
        QMessageBox(QMessageBox::Question, kTitle, message, QMessageBox::Ok).exec();
    if (result != NETVORA_LOGIN_OK)
        return;
    {
        std::lock_guard lock(vkStatus_.mutex);
        vkStatus_.text =
            netvora_->IsLoggedIn() ? vkRequests_->GetStatus(netvora_->GetUserId()) : QStringLiteral("<none>");
    }
    vkUserMenu_->BuildIfEmpty();
}

void PlayerApp::WindowLoad() {
    const IniStore ini(SettingsFilePath());
    const WindowSettings w = LoadWindowSettings(ini, Metrics());
    playList_->resize(w.PlayList.Width, w.PlayList.Height);
    playList_->RunLayout();
    playList_->move(w.PlayList.pos_x, w.PlayList.pos_y);
    TImgPlayList* list = playList_->Main_PlayList();
    list->SetItemIndex(w.PlayList.Playind);
    list->SetPlayedIndex(list->ItemIndex());
    playList_->ListClick(false);
    playList_->SetRepeatAll(w.PlayList.repeatAll);
    playList_->SetRandomOrder(w.PlayList.random);
    equalizer_->move(w.EQ.pos_x, w.EQ.pos_y);
    if (w.EQ.EqStart)
        equalizer_->PressToggle();
    mainWindow_->ApplyWindowSettings(w.Main);
    equalizer_->ApplyPositions(w.EqPos);
}

void PlayerApp::OptionsLoad() {
    const IniStore ini(SettingsFilePath());
    options_.Load(LoadOptions(ini, VKMusicFolder()));
    const PlayerOptions& o = options_.Values();
    playList_->SetFileAddMode(o.FileAddMode);
    playList_->SetPlayListAddMode(o.PlayListAddMode);
    playList_->SetOpenFromParams(o.OpenFromParams);
    playList_->SetNoLeaveDeskPl(o.NoLeaveDeskPl);
    playList_->SetShowItemHint(o.ShowItemHint);
    controller_->SetOutputVolume(o.CangeSysVol);
}

void PlayerApp::Resume() {
    const IniStore ini(SettingsFilePath());
    const ResumeSettings r = LoadResumeSettings(ini);
    if (!r.setplay || !options_.Values().RunPlay)
        return;
    controller_->SetTrPos(r.playpos);
    playList_->ListDoubleClick(false);
    TImgPlayList* list = playList_->Main_PlayList();
    const PTrackData track = playList_->Model().GetItem_(list->PlayedIndex());
    if (track)
        controller_->Open2Play(track, r.playpos, r.Pause);
}

bool PlayerApp::Startup() {
    // 1. Early settings.
    const IniStore ini(SettingsFilePath());
    const EarlySettings early = LoadEarlySettings(ini);
    CopyBundledSkins();
    skinChooser_->SetSkinsFolder(SkinsFolder());
    skinChooser_->UpdataSkinList();
    PlayerOptions o = options_.Values();
    o.OpenFromParams = early.OpenFromParams;
    o.CheckExt = early.CheckExt;
    options_.Change(o);
    playList_->SetOpenFromParams(early.OpenFromParams);
    // 2. The skins menu.
    QStringList names;
    for (const QString& path : skinChooser_->SkinPaths())
        names << ExtractBaseName(path);
    tray_->SetSkinNames(names);
    // 4. Skin, 6-8. engine, Netvora, Lorvane.
    if (!LoadSkinAtStart(early.Skin) || !LoadModules())
        return false;
    // 10. File types.
    CheckFileTypes();
    // 11-13. VK settings and the list.
    FillPlaylist();
    // 14. Window and option settings.
    WindowLoad();
    OptionsLoad();
    // 15. Resume, unless the arguments are about to start playback.
    if (!filledFromVk_ && !(!arguments_.isEmpty() && options_.Values().OpenFromParams))
        Resume();
    // 16-17. The arguments, then the names forwarded meanwhile.
    if (!arguments_.isEmpty())
        playList_->OpenFromParamStr(arguments_);
    playList_->OpenFromCdataList();
    mainWindow_->show();
    return true;
}

void PlayerApp::ReceiveName(const QString& name) {
    if (!startupDone_) {
        playList_->CdataList.append(name);
        return;
    }
    // After start-up a handed-over name opens at once, the way the pending names do.
    playList_->CdataList.append(name);
    playList_->OpenFromCdataList();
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

void PlayerApp::ExitRoutine() {
    if (!modulesReady_)
        return;
    const IniStore ini(SettingsFilePath());
    WindowSettings w;
    mainWindow_->CollectWindowSettings(w.Main);
    w.Main.Skin = skinPath_;
    w.PlayList.Width = playList_->width();
    w.PlayList.Height = playList_->height();
    w.PlayList.pos_x = playList_->x();
    w.PlayList.pos_y = playList_->y();
    w.PlayList.Playind = playList_->Main_PlayList()->ItemIndex();
    w.PlayList.repeatAll = playList_->RepeatAll();
    w.PlayList.random = playList_->RandomOrder();
    w.EQ.pos_x = equalizer_->x();
    w.EQ.pos_y = equalizer_->y();
    w.EQ.EqStart = equalizer_->EqualizerOn();
    w.EqPos = equalizer_->Positions();
    SaveExitSettings(ini, w);
    // Options are saved by the options window; keys still missing get what reading them gives, so
    // the file always names every key and reads back the same.
    if (!ini.HasKey(SettingsKeys::kOptions, SettingsKeys::kLegacyCodePage) ||
        !ini.HasKey(SettingsKeys::kOptions, SettingsKeys::kAutoMin))
        SaveOptions(ini, LoadOptions(ini, VKMusicFolder()));
    playList_->Model().VNPL_Save(CurListPath(), playList_->Model().ListHeader(), TPlayListFormat::VNPL);
    if (vkUserMenu_)
        vkUserMenu_->Save();
    if (controller_)
        controller_->DoStop();
    if (engineUnit_)
        engineUnit_->EngineStop(true);
    const PlayerOptions& o = options_.Values();
    QString saved;
    {
        std::lock_guard lock(vkStatus_.mutex);
        saved = vkStatus_.text;
    }
    if (netvora_ && netvora_->IsLoggedIn() && o.TranslateName && o.VKLogin &&
        saved != QLatin1String("<none>"))
        vkRequests_->SetStatus(saved, nullptr);
}
