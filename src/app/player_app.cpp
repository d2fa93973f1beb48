#include "app/player_app.h"

#include "app/download_wiring.h"
#include "app/equalizer_sink.h"
#include "app/options_wiring.h"
#include "app/playlist_follower.h"
#include "app/vk_user_menu.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/product_name.h"
#include "core/text_codec.h"
#include "desktop/mpris_service.h"
#include "desktop/player_tray.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/playback_controller.h"
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"
#include "playlist/track_list_model.h"
#include "settings/settings_reset.h"
#include "skin/img_graphic_hint.h"
#include "skin/list_update.h"
#include "skin/skin_chooser.h"
#include "ui/downloads/download_service.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_window.h"
#include "ui/main/skinned_hints.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/play_list.h"
#include "ui/playlist/window_drop_target.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

constexpr int kOutputRate = 44100;

} // namespace

PlayerApp::PlayerApp(QStringList arguments, UserPrompts* prompts, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)),
      ownPrompts_(prompts ? nullptr : std::make_unique<DialogUserPrompts>()),
      prompts_(prompts ? prompts : ownPrompts_.get()), skins_(parts_, *prompts_),
      startupSteps_(
          parts_, skins_,
          PlayerStartupSteps::Wiring{[this] { emit MainWindowShown(); }, [this] { MakeCompanions(); },
                                     [this] { BuildOnModules(); },
                                     [this](std::function<void()> done) { SignedIn(std::move(done)); }}),
      exitSteps_(parts_, skins_),
      exitSaver_(exitSteps_, *prompts_,
                 ExitSaver::Paths{SettingsFilePath(), CurrentListPath(), VKMusicFolder()}),
      forwardedNames_([this](const QString& name) { parts_.session->OpenForwarded(name); }) {
    // Only the main window is made before its first show: the others, the tray and the hints follow
    // once it is on the screen (CompleteWindows).
    QApplication::setApplicationDisplayName(ProductName());
    parts_.mainWindow = std::make_unique<TMain_Window>(parts_.options);
}

PlayerApp::~PlayerApp() {
    // No VK call may hold up the end: the open worker and the windows' requests are cancelled.
    EndVkCalls();
}

bool PlayerApp::Startup() {
    startup_ = std::make_unique<StartupSequence>(startupSteps_, *prompts_);
    // What follows the VK fill runs once VK answered, in the event loop.
    return startup_->Run(arguments_, [this] {
        startupDone_ = true;
        // The tray icon, the media-key service and the names of restored tracks follow once
        // start-up is through: none is needed to draw the main window, and the service needs the
        // controller built on the modules.
        QTimer::singleShot(0, this, [this] {
            parts_.tray->Show();
            if (parts_.mpris)
                parts_.mpris->Register();
            // A list restored from the last run may still hold tracks that were never opened.
            if (parts_.tagFiller)
                parts_.tagFiller->QueueNew();
        });
    });
}

void PlayerApp::ExitRoutine() {
    // Until start-up is through the list and the window places are not loaded yet: saving them
    // then would overwrite the user's with empty ones.
    if (modulesReady_ && startupDone_)
        exitSaver_.Run();
}

// ---------------------------------------------------------------------------------------------
// The windows

void PlayerApp::MakeCompanions() {
    PlayerParts& p = parts_;
    p.playList = std::make_unique<TPlay_List>(*p.session, prompts_);
    p.equalizer = std::make_unique<TEQ_BOX>(*p.eqSink, p.options, EQStylesFolder());
    p.busyWindow = std::make_unique<TList_Update>();
    p.skinChooser = std::make_unique<TSkinList>();
    p.openModeDialog = std::make_unique<TList_Open>();
    p.tray = std::make_unique<PlayerTray>();
    p.hints = std::make_unique<SkinnedHints>();
    p.follower = std::make_unique<PlaylistFollower>(*p.session);
    p.optionsWiring = std::make_unique<OptionsWiring>(
        OptionsWiring::Parts{p.options, *p.tray, *p.playList, *p.skinChooser, [this] {
                                 const IniStore ini(SettingsFilePath());
                                 ResetSettings(ini, parts_.options, VKMusicFolder(),
                                               [this] { return exitSteps_.CollectWindows(); });
                             }});
    exitSaver_.SetOpenOptionsSave([this] { return parts_.optionsWiring->SaveOptionsIfOpen(); });
    WireWindows();
    WireOptions();
}

void PlayerApp::ShowAbout() {
    // Made at its first call: most runs never open it. A second choice must bring an about box
    // hidden behind other windows back to the front.
    if (!parts_.about)
        parts_.about = std::make_unique<TAbout_DLG>(ProgramFolder() + QStringLiteral("HotKeys.txt"));
    parts_.about->show();
    parts_.about->raise();
    parts_.about->activateWindow();
}

void PlayerApp::WireWindows() {
    PlayerParts& p = parts_;
    TMain_Window* mainWindow = p.mainWindow.get();
    TPlay_List* playList = p.playList.get();
    TEQ_BOX* equalizer = p.equalizer.get();
    PlayerTray* tray = p.tray.get();
    mainWindow->SetCompanions(playList, equalizer);
    playList->SetBusyWindow(p.busyWindow.get());
    playList->SetOpenModeDialog(p.openModeDialog.get());
    // The list header editor and the URL dialog are made by the list at their first use: most runs
    // never open them, and the editor alone is megabytes.
    p.session->SetSavedListsFolder(PlayListsFolder());
    // Lorvane's tag window for a local file, owned by the main window; its window id leads back to
    // the widget, which the list keeps to know whether the window is still open.
    playList->SetShowTagDialog([this](const QString& file) -> QWidget* {
        if (!parts_.modules.lorvane)
            return nullptr;
        const std::uintptr_t id =
            parts_.modules.lorvane->ShowTagDLGFromFile(file, parts_.mainWindow->winId());
        return id ? QWidget::find(static_cast<WId>(id)) : nullptr;
    });
    for (QWidget* window : {static_cast<QWidget*>(mainWindow), static_cast<QWidget*>(playList),
                            static_cast<QWidget*>(equalizer)})
        p.busyWindow->RegisterWindow(window);

    // Files dropped on the main window go to the list and the first of them plays.
    new WindowDropTarget(*mainWindow, [this](const QStringList& names) {
        constexpr bool kViaMainWindow = true;
        parts_.session->DropNames(names, kViaMainWindow);
    });
    connect(mainWindow, &TMain_Window::StatusShown, tray, &PlayerTray::ShowStatus);
    connect(mainWindow, &TMain_Window::CloseRequested, this, &PlayerApp::QuitRequested);
    connect(mainWindow, &TMain_Window::AboutRequested, this, &PlayerApp::ShowAbout);
    connect(equalizer, &TEQ_BOX::CloseRequested, mainWindow, &TMain_Window::PressEqualizerToggle);
    connect(playList, &TPlay_List::CloseRequested, mainWindow, &TMain_Window::PressPlaylistToggle);

    connect(tray, &PlayerTray::Activated, mainWindow, &TMain_Window::BringToFront);
    connect(tray, &PlayerTray::AboutChosen, this, &PlayerApp::ShowAbout);
    connect(tray, &PlayerTray::EqualizerChosen, mainWindow, &TMain_Window::PressEqualizerToggle);
    connect(tray, &PlayerTray::PlaylistChosen, mainWindow, &TMain_Window::PressPlaylistToggle);
    connect(tray, &PlayerTray::SkinChosen, this, [this](int index) { skins_.SwitchTo(index); });
    connect(tray, &PlayerTray::CloseChosen, this, &PlayerApp::QuitRequested);
    connect(p.skinChooser.get(), &TSkinList::skinChosen, this, [this](int index) { skins_.SwitchTo(index); });
    playList->SetDoubleSize(p.options.Values().DoubleSize);
    tray->SetDoubleSize(p.options.Values().DoubleSize);
    connect(&p.options, &OptionsModel::DoubleSizeChanged, playList, &TPlay_List::SetDoubleSize);
    connect(&p.options, &OptionsModel::DoubleSizeChanged, tray, &PlayerTray::SetDoubleSize);
    connect(tray, &PlayerTray::DoubleSizeToggled, this, [this](bool on) {
        PlayerOptions o = parts_.options.Values();
        o.DoubleSize = on;
        parts_.options.Change(o);
    });

    TDownloadService::Hooks downloadHooks;
    downloadHooks.downloadFolder = [this] { return parts_.options.Values().DlPath; };
    p.downloads = std::make_unique<TDownloadService>(std::move(downloadHooks));
    WireDownloads(*p.downloads, *playList, *tray);
}

void PlayerApp::WireOptions() {
    OptionsModel* options = &parts_.options;
    connect(options, &OptionsModel::DeviceSelected, this, [this](int devUse) {
        if (parts_.engineUnit && !parts_.engineUnit->EngineInit(devUse + 1, kOutputRate))
            prompts_->Warning(nullptr, QStringLiteral("Error initialization output devise"));
    });
    connect(options, &OptionsModel::BufferChanged, this, [this](int ms) {
        if (parts_.engineUnit)
            parts_.engineUnit->EngineSetBuffer(ms);
    });
    connect(options, &OptionsModel::HintChanged, parts_.hints.get(), &SkinnedHints::Apply);
    connect(options, &OptionsModel::NumberingChanged, this,
            [this](bool on) { parts_.playList->SetAddNum(on); });
    connect(options, &OptionsModel::ListOpacityChanged, this,
            [this](bool use, int alpha) { parts_.playList->setWindowOpacity(use ? alpha / 255.0 : 1.0); });
    connect(options, &OptionsModel::LegacyCodePageChanged, this,
            [](const QString& name) { SetLegacyCodePage(name); });
}

// ---------------------------------------------------------------------------------------------
// Forwarded names and commands

void PlayerApp::ReceiveName(const QString& name) {
    if (!startupDone_) {
        parts_.session->CdataList.append(name);
        return;
    }
    // After start-up a handed-over name is opened as the user's own open would be: a list file
    // goes by the open mode, with its question.
    forwardedNames_.Add(name);
}

void PlayerApp::ReceiveCommand(ForwardCommand command) {
    PlaybackController* controller = parts_.controller.get();
    if (!startupDone_ || !controller)
        return;
    // As the main window's buttons: by the play order, and reported as the user's own press.
    constexpr bool kAsButtonPress = true;
    switch (command) {
    case ForwardCommand::Activate:
        parts_.mainWindow->BringToFront();
        break;
    case ForwardCommand::PlayPause:
        if (parts_.mpris)
            parts_.mpris->PlayPause();
        break;
    case ForwardCommand::Next:
        controller->PressNext(kAsButtonPress);
        break;
    case ForwardCommand::Previous:
        controller->PressPrevious(kAsButtonPress);
        break;
    case ForwardCommand::Stop:
        controller->DoStop();
        break;
    }
}
