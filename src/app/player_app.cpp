#include "app/player_app.h"

#include "app/download_wiring.h"
#include "app/equalizer_sink.h"
#include "app/interface_messages.h"
#include "app/options_wiring.h"
#include "app/playlist_follower.h"
#include "app/vk_link_renewal.h"
#include "app/vk_user_menu.h"
#include "app/vk_window_wiring.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/name_helpers.h"
#include "core/text_codec.h"
#include "desktop/desktop_integration.h"
#include "desktop/file_types.h"
#include "desktop/mpris_service.h"
#include "desktop/player_tray.h"
#include "playback/engine_adapters.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/playback_controller.h"
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"
#include "playlist/track_list_model.h"
#include "settings/settings_reset.h"
#include "skin/img_graphic_hint.h"
#include "skin/skin_chooser.h"
#include "skin/skin_loader.h"
#include "skin/skinned_window.h"
#include "ui/downloads/download_service.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_window.h"
#include "ui/main/skinned_hints.h"
#include "ui/options/options_box.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_update.h"
#include "ui/playlist/play_list.h"
#include "ui/playlist/window_drop_target.h"
#include "vk/netvora_binding.h"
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
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

const QString kTitle = QStringLiteral("Vornel beta");
constexpr int kOutputRate = 44100;

} // namespace

PlayerApp::PlayerApp(QStringList arguments, AppPrompts* prompts, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)), prompts_(prompts),
      session_(std::make_unique<TPlaylistSession>()), eqSink_(std::make_unique<AppEqualizerSink>()) {
    if (!prompts_) {
        ownPrompts_ = std::make_unique<DialogAppPrompts>();
        prompts_ = ownPrompts_.get();
    }
    // The stored skin decodes while the windows are made; LoadSkin takes it over.
    skinPrefetch_ = std::make_unique<TSkinPrefetch>(LoadEarlySettings(IniStore(SettingsFilePath())).Skin);
    exitSaver_ =
        std::make_unique<ExitSaver>(static_cast<ExitSteps&>(*this), *prompts_,
                                    ExitSaver::Paths{SettingsFilePath(), CurListPath(), VKMusicFolder()});
    // Only the main window is made before its first show: the others, the tray and the hints follow
    // once it is on the screen (CompleteWindows).
    QApplication::setApplicationDisplayName(kTitle);
    mainWindow_ = std::make_unique<TMain_Window>(options_);
}

PlayerApp::~PlayerApp() {
    // No VK call may hold up the end: the open worker and the windows' requests are cancelled.
    EndVkCalls();
    // The workers may still hold the engine unit; they go before the unit and the modules.
    tagFiller_.reset();
    opener_.reset();
    vkWindow_.reset();
    vkUserMenu_.reset();
    mpris_.reset();
    controller_.reset();
}

void PlayerApp::CreateCompanions() {
    playList_ = std::make_unique<TPlay_List>(*session_);
    equalizer_ = std::make_unique<TEQ_BOX>(*eqSink_, options_, EQStylesFolder());
    busyWindow_ = std::make_unique<TList_Update>();
    skinChooser_ = std::make_unique<TSkinList>();
    openModeDialog_ = std::make_unique<TList_Open>();
    tray_ = std::make_unique<PlayerTray>();
    hints_ = std::make_unique<SkinnedHints>();
    follower_ = std::make_unique<PlaylistFollower>(*session_);
    optionsWiring_ = std::make_unique<OptionsWiring>(OptionsWiring::Parts{
        options_, *tray_, *playList_, *skinChooser_, [this] {
            const IniStore ini(SettingsFilePath());
            ResetSettings(ini, options_, VKMusicFolder(), [this] { return CollectWindows(); });
        }});
}

void PlayerApp::WireWindows() {
    mainWindow_->SetCompanions(playList_.get(), equalizer_.get());
    playList_->SetBusyWindow(busyWindow_.get());
    playList_->SetOpenModeDialog(openModeDialog_.get());
    // The list header editor and the URL dialog are made by the list at their first use: most runs
    // never open them, and the editor alone is megabytes.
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
    new WindowDropTarget(*mainWindow_,
                         [this](const QStringList& names) { session_->DropNames(names, true); });
    connect(mainWindow_.get(), &TMain_Window::StatusShown, tray_.get(), &PlayerTray::ShowStatus);
    connect(mainWindow_.get(), &TMain_Window::CloseRequested, this, &PlayerApp::QuitRequested);
    // A second choice must bring an about box hidden behind other windows back to the front.
    // Made at its first call: most runs never open it.
    const auto showAbout = [this] {
        if (!about_)
            about_ = std::make_unique<TAbout_DLG>(ProgramFolder() + QStringLiteral("HotKeys.txt"));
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
    connect(&options_, &OptionsModel::HintChanged, hints_.get(), &SkinnedHints::Apply);
    connect(&options_, &OptionsModel::NumberingChanged, this, [this](bool on) { playList_->SetAddNum(on); });
    connect(&options_, &OptionsModel::ListOpacityChanged, this,
            [this](bool use, int alpha) { playList_->setWindowOpacity(use ? alpha / 255.0 : 1.0); });
    connect(&options_, &OptionsModel::LegacyCodePageChanged, this,
            [](const QString& name) { SetLegacyCodePage(name); });
}

WindowMetrics PlayerApp::Metrics() const {
    const QRect area = WorkAreaFor(*mainWindow_);
    const TSkin& skin = SharedSkin();
    WindowMetrics m;
    m.workWidth = area.right() + 1;
    m.workHeight = area.bottom() + 1;
    m.mainWidth = mainWindow_->width();
    m.mainHeight = mainWindow_->height();
    // Before the other windows exist only the main window's figures count.
    const QSize listSize = playList_ ? playList_->size() : QSize();
    m.listWidth = skin.Image(spListBack).isNull() ? listSize.width() : skin.Image(spListBack).width();
    m.listHeight = skin.Image(spListOver).isNull() ? listSize.height() : skin.Image(spListOver).height();
    const QSize eqSize = equalizer_ ? equalizer_->size() : QSize();
    m.eqWidth = eqSize.width();
    m.eqHeight = eqSize.height();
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
    // Filtered by hand: a name filter would compile a regular expression, and with it map PCRE.
    for (const QFileInfo& file : bundled.entryInfoList(QDir::Files)) {
        if (file.suffix().compare(QLatin1String("vnsk"), Qt::CaseInsensitive) != 0)
            continue;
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

bool PlayerApp::ApplyMainSkin() {
    // The list's own check comes first, so that a skin the list cannot take falls back to the
    // default skin as the full apply would.
    const TSkin& skin = SharedSkin();
    return TPlay_List::SkinFits(skin) && mainWindow_->ApplySkinPictures(skin);
}

void PlayerApp::ApplyCompanionSkin() {
    const TSkin& skin = SharedSkin();
    mainWindow_->ApplySkinFonts(skin);
    equalizer_->CallBackSkinLoad(skin);
    hints_->SkinLoaded(skin);
    if (vkWindow_)
        vkWindow_->SkinLoaded(skin);
    playList_->CallBackSkinLoad(skin);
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
        mainWindow_->SetMinMax(TFrmMode::fmNormal);
        ::LoadSkin(SkinsFolder() + QLatin1String(DefaultSkinFileName), SharedSkin(), SkinsFolder(), apply);
    }
    // A larger skin may reach past the work area's right or bottom edge: pull the window back in.
    const QRect area = WorkAreaFor(*mainWindow_);
    QRect r = mainWindow_->geometry();
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    mainWindow_->move(r.topLeft());
    playList_->resize(listSize.expandedTo(playList_->minimumSize()));
    playList_->RunLayout();
    playList_->update();
    mainWindow_->update();
    ShowSkinName();
}

void PlayerApp::ShowSkinName() {
    optionsWiring_->SetSkinName(ExtractBaseName(skinPath_));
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
    // Until start-up is through the list and the window places are not loaded yet: saving them
    // then would overwrite the user's with empty ones.
    if (modulesReady_ && startupDone_)
        exitSaver_->Run();
}

void PlayerApp::EndVkCalls() {
    if (!vkWorker_)
        return;
    // The status goes back at exit if VK answers soon; a silent server gets no longer than this.
    constexpr std::chrono::milliseconds kExitGrace(600);
    vkWorker_->WaitIdle(kExitGrace);
    modules_.netvora->CancelCalls(true);
    vkWorker_.reset();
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
    if (!vkWorker_)
        return;
    const PlayerOptions& o = options_.Values();
    const bool interactionOn = o.VKLogin;
    const bool broadcastOn = o.TranslateName;
    TVkStatusKeeper* status = vkStatus_.get();
    TVkRequests* requests = vkRequests_.get();
    // Sent from the VK worker; the end of the program gives it a moment (EndVkCalls).
    vkWorker_->Run([status, requests, interactionOn,
                    broadcastOn] { return status->Restore(*requests, interactionOn, broadcastOn); },
                   [](bool) {});
}
