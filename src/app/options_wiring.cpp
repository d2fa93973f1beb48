/*
 * Ties the options window to the rest of the player. The tray and the playlist window open it.
 * Closing it saves the options to the settings file. Its reset and skin-browse buttons reach the
 * player, and autorun changes are applied to the desktop, with the tick removed when that fails.
 * The window is made lazily by Window(). Values that arrive before it exists (device source, skin
 * name, VK login) are kept in members and handed over in CreateWindow, while later ones go
 * straight to the window. AskAboutFileTypes uses the same FileTypeChoices object the window is
 * given.
 */
#include "app/options_wiring.h"

#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/product_name.h"
#include "desktop/desktop_integration.h"
#include "desktop/file_types.h"
#include "desktop/player_tray.h"
#include "playlist/track_list_model.h"
#include "settings/options_model.h"
#include "skin/list_update.h"
#include "skin/skin_chooser.h"
#include "ui/options/autorun_choice.h"
#include "ui/options/options_box.h"
#include "ui/options/vk_page.h"
#include "ui/playlist/play_list.h"

#include <QCoreApplication>
#include <QTabWidget>

OptionsWiring::OptionsWiring(Parts parts)
    : parts_(std::move(parts)), fileTypes_(PlayerFileTypeRegistrations()) {
    // Both entries go through Window(), so whichever is used first also creates the window.
    const auto show = [this] { Window().ShowOptions(); };
    connect(&parts_.tray, &PlayerTray::OptionsChosen, this, show);
    connect(&parts_.playList, &TPlay_List::OptionsRequested, this, show);
    connect(&parts_.options, &OptionsModel::AutorunChanged, this, &OptionsWiring::ApplyAutorun);
    // Values the playlist window reads itself follow every change at once.
    connect(&parts_.options, &OptionsModel::ValuesChanged, this, [this] {
        // Values are read at each emission and all five are pushed every time, not only the one
        // that changed.
        const PlayerOptions& o = parts_.options.Values();
        parts_.playList.SetFileAddMode(o.FileAddMode);
        parts_.playList.SetPlayListAddMode(o.PlayListAddMode);
        parts_.playList.SetOpenFromParams(o.OpenFromParams);
        parts_.playList.SetNoLeaveDeskPl(o.NoLeaveDeskPl);
        parts_.playList.SetShowItemHint(o.ShowItemHint);
    });
}

OptionsWiring::~OptionsWiring() {
    // The window shows the VK side; it goes first.
    window_.reset();
    vkLogin_.reset();
}

TOptions_BOX& OptionsWiring::Window() {
    // Made when first needed, so that start-up does not pay for five pages nobody opened yet.
    if (!window_)
        CreateWindow();
    return *window_;
}

// The source is kept for a window made later; if the window already exists it is called at once,
// and an empty function is stored without pushing anything.
void OptionsWiring::SetDeviceSource(std::function<QStringList()> source) {
    deviceSource_ = std::move(source);
    if (window_ && deviceSource_)
        window_->SetDeviceNames(deviceSource_());
}

// Kept so that CreateWindow can hand it to a window made after this call.
void OptionsWiring::SetSkinName(const QString& name) {
    skinName_ = name;
    if (window_)
        window_->SetSkinName(name);
}

void OptionsWiring::CreateWindow() {
    TOptions_BOX::Hooks hooks;
    // Collects the file names at the moment the window asks, skipping null entries: a list of
    // three with one null item gives two paths.
    hooks.listPaths = [this] {
        QStringList paths;
        const TPlayListModel& list = parts_.playList.Model();
        for (int i = 0; i < list.Count(); ++i) {
            if (const PTrackData track = list.GetItem_(i))
                paths << track->filename;
        }
        return paths;
    };
    hooks.message = parts_.message;
    // The window holds the options model and fileTypes_ by reference, so both must outlive it.
    window_ = std::make_unique<TOptions_BOX>(parts_.options, fileTypes_, hooks);
    if (deviceSource_)
        window_->SetDeviceNames(deviceSource_());
    window_->SetSkinName(skinName_);
    // Null until ModulesLoaded runs; that method hands the login over if the window exists by
    // then.
    window_->SetVkLogin(vkLogin_.get());
    connect(window_.get(), &TOptions_BOX::SkinBrowseRequested, this, [this] {
        parts_.skinChooser.show();
        parts_.skinChooser.raise();
        parts_.skinChooser.activateWindow();
    });
    connect(window_.get(), &TOptions_BOX::Closed, this, &OptionsWiring::SaveOptions);
    connect(window_.get(), &TOptions_BOX::ResetRequested, this, [this] {
        // An empty reset function makes the button do nothing.
        if (parts_.reset)
            parts_.reset();
    });
}

void OptionsWiring::ModulesLoaded(TVkSignIn& signIn, const TNetvoraBinding& netvora,
                                  VkOptionsLogin::Hooks hooks) {
    vkLogin_ = std::make_unique<VkOptionsLogin>(signIn, netvora, std::move(hooks));
    if (window_)
        window_->SetVkLogin(vkLogin_.get());
}

void OptionsWiring::AskAboutFileTypes() {
    // Marks are re-read on each call, so the check sees the current registrations.
    fileTypes_.ReadMarks();
    if (fileTypes_.AllMarked() || !parts_.options.Values().CheckExt)
        return;
    // Using Window() as the parent creates the options window if it does not exist yet.
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("WARNING"),
        QStringLiteral("Некоторые файлы не ассоциированы с " VORNEL_PRODUCT_NAME "\nИсправить это ?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &Window());
    const int answer = box.exec();
    // Cancel changes neither the registrations nor the check, so the question can come again on a
    // later call; No goes through Change so listeners of the model see the check switched off.
    if (answer == QMessageBox::Yes) {
        fileTypes_.SetAll(true);
    } else if (answer == QMessageBox::No) {
        PlayerOptions changed = parts_.options.Values();
        changed.CheckExt = false;
        parts_.options.Change(changed);
    }
}

bool OptionsWiring::SaveOptions() {
    IniStore ini(SettingsFilePath());
    return ::SaveOptions(ini, parts_.options.Values());
}

bool OptionsWiring::SaveOptionsIfOpen() {
    // Short-circuits: a window never made or hidden needs no save and reports success.
    return !window_ || !window_->isVisible() || SaveOptions();
}

// The login learns of the refusal before the window is made or shown, so the VK page opens already
// signed out.
void OptionsWiring::SignInRefused() {
    if (vkLogin_)
        vkLogin_->SessionRefused();
    TOptions_BOX& window = Window();
    window.Pages()->setCurrentWidget(window.Vk());
    window.ShowOptions();
}

void OptionsWiring::ApplyAutorun(bool on) {
    // An empty string means the choice was applied.
    const QString failure = ApplyAutorunChoice(on, QCoreApplication::applicationFilePath());
    if (failure.isEmpty())
        return;
    // Nothing will start the player: the box says so rather than stay ticked.
    PlayerOptions unticked = parts_.options.Values();
    unticked.Autorun = false;
    parts_.options.Change(unticked);
    Window().ShowMessage(QMessageBox::Warning, failure);
}
