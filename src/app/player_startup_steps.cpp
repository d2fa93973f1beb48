/*
 * Carries out each start-up step that StartupSequence orders, on the objects gathered in
 * PlayerParts. Most steps open the settings file afresh. They copy what they read into the options
 * by taking Values, changing fields and passing the whole set back to Change, so untouched fields
 * keep their values. Skin work is handed to PlayerSkins, and the pieces the composition root
 * builds arrive through the Wiring callbacks. The VK steps run their requests on the VK worker and
 * report through the done callbacks they were given.
 */
#include "app/player_startup_steps.h"

#include "app/player_parts.h"
#include "app/player_skins.h"
#include "app/vk_user_menu.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/widgets/window_helpers.h"
#include "desktop/file_types.h"
#include "playback/playback_controller.h"
#include "playlist/playlist_session.h"
#include "playlist/track_list_model.h"
#include "skin/list_update.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_list_answer.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_worker.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

PlayerStartupSteps::PlayerStartupSteps(PlayerParts& parts, PlayerSkins& skins, Wiring wiring)
    : parts_(parts), skins_(skins), wiring_(std::move(wiring)) {}

EarlySettings PlayerStartupSteps::LoadEarly() {
    const IniStore ini(SettingsFilePath());
    const EarlySettings early = LoadEarlySettings(ini);
    // The bundled skins are copied before LoadSkin runs, so the default skin is in the user's
    // folder when the stored one fails.
    skins_.CopyBundled();
    PlayerOptions o = parts_.options.Values();
    o.OpenFromParams = early.OpenFromParams;
    o.CheckExt = early.CheckExt;
    parts_.options.Change(o);
    parts_.session->SetOpenFromParams(early.OpenFromParams);
    return early;
}

bool PlayerStartupSteps::LoadSkin(const QString& storedPath) {
    return skins_.LoadAtStart(storedPath);
}

void PlayerStartupSteps::ShowMainWindow() {
    const IniStore ini(SettingsFilePath());
    // Place and form are applied before show, so the window first appears where it was left.
    parts_.mainWindow->ApplyPlaceAndForm(LoadMainSettings(ini, parts_.Metrics()));
    parts_.mainWindow->show();
    // The map request leaves for the X server now; the first paint waits for the fonts and the other
    // windows (CompleteWindows), so that it draws the finished window.
    SendWindowRequests();
    skins_.MainWindowShown();
}

bool PlayerStartupSteps::CompleteWindows() {
    wiring_.mainWindowShown();
    // The other windows are made while the rest of the skin decodes; they are dressed once it is whole.
    wiring_.makeCompanions();
    // On failure nothing is dressed and the menus stay empty; Run then hides the main window.
    if (!skins_.Complete())
        return false;
    skins_.FillMenus();
    skins_.DressCompanions();
    // By now the server has answered the map: the window is painted before the modules load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return true;
}

void PlayerStartupSteps::HideMainWindow() {
    parts_.mainWindow->hide();
}

QStringList PlayerStartupSteps::LoadModules() {
    parts_.modules = LoadModuleSet(ModulesFolder());
    // An incomplete set returns its failure list and builds nothing on it; an empty list means
    // every module loaded.
    if (!parts_.modules.Complete())
        return parts_.modules.failures;
    wiring_.buildOnModules();
    return {};
}

bool PlayerStartupSteps::FileTypesRegistered() {
    return AllFileTypesRegistered();
}

void PlayerStartupSteps::RegisterFileTypes() {
    RegisterAllFileTypes();
}

void PlayerStartupSteps::SwitchOffFileTypeCheck() {
    PlayerOptions changed = parts_.options.Values();
    changed.CheckExt = false;
    parts_.options.Change(changed);
}

VkSettings PlayerStartupSteps::LoadVkSettings() {
    const IniStore ini(SettingsFilePath());
    const VkSettings vk = ::LoadVkSettings(ini);
    PlayerOptions o = parts_.options.Values();
    o.VKLogin = vk.VKLogin;
    o.TranslateName = vk.TranslateName;
    o.OutText = vk.OutText;
    o.DefVkLoad = vk.DefVkLoad;
    parts_.options.Change(o);
    return vk;
}

bool PlayerStartupSteps::CanSignInAtStart() {
    // Nobody ever signed in here: an attempt could only report a wrong login that was never typed.
    return parts_.vkSignIn->EnsureInitialized() && !parts_.vkSignIn->SavedLogin().isEmpty();
}

void PlayerStartupSteps::SignIn(std::function<void(int)> done) {
    TVkSignIn* signIn = parts_.vkSignIn.get();
    // The sign-in object is captured by raw pointer, so parts_.vkSignIn must stay alive until the
    // worker answers.
    parts_.vkWorker->Run([signIn] { return signIn->SignInWithoutSender(); }, std::move(done));
}

void PlayerStartupSteps::SignedIn(std::function<void()> done) {
    wiring_.signedIn(std::move(done));
}

bool PlayerStartupSteps::IsSignedIn() {
    return parts_.modules.netvora->IsLoggedIn();
}

void PlayerStartupSteps::ShowBusy() {
    parts_.busyWindow->CentreOnScreen();
    parts_.busyWindow->ShowBusy();
}

void PlayerStartupSteps::CloseBusy() {
    parts_.playList->UpdateScrollBar();
    parts_.busyWindow->CloseBusy();
    parts_.busyWindow->RestorePlace();
}

void PlayerStartupSteps::FillFromVk(std::function<void(bool)> done) {
    const TVkUserLibrary& library = parts_.vkUserMenu->Library();
    // With no VK user there is nothing to fetch; done still reports whether the list already has
    // entries.
    if (library.IsEmpty()) {
        done(parts_.session->Model().Count() > 0);
        return;
    }
    const TVkRequests* requests = parts_.vkRequests.get();
    // Only the library's first user is fetched, and the answer replaces the whole list.
    const TUser user = library.User(0);
    constexpr bool kReplaceList = true;
    parts_.vkWorker->Run([requests, user] { return FetchUserAudio(*requests, user, kReplaceList); },
                         [this, done = std::move(done)](std::shared_ptr<TVkListAnswer>& answer) {
                             ApplyListAnswer(*answer, parts_.session->Model(), kReplaceList);
                             done(parts_.session->Model().Count() > 0);
                         });
}

void PlayerStartupSteps::FillFromCurrentList() {
    constexpr bool kAsNewList = true;
    // Checked first, so a missing file is skipped without an attempt to load it.
    if (QFileInfo::exists(CurrentListPath()))
        parts_.session->Model().VNPL_Load(CurrentListPath(), kAsNewList);
}

void PlayerStartupSteps::LoadWindows() {
    const IniStore ini(SettingsFilePath());
    const WindowSettings w = LoadWindowSettings(ini, parts_.Metrics());
    TPlay_List& playList = *parts_.playList;
    TEQ_BOX& equalizer = *parts_.equalizer;
    // The list is sized and laid out before it is moved and before the stored item is selected.
    playList.resize(w.PlayList.Width, w.PlayList.Height);
    playList.RunLayout();
    playList.move(w.PlayList.pos_x, w.PlayList.pos_y);
    parts_.session->Select(w.PlayList.Playind);
    // The played index is set to the item just selected, so playback follows the restored
    // selection.
    parts_.session->Model().SetPlayedIndex(parts_.session->Model().ItemIndex());
    playList.SetRepeatAll(w.PlayList.repeatAll);
    playList.SetRandomOrder(w.PlayList.random);
    equalizer.move(w.EQ.pos_x, w.EQ.pos_y);
    // The equalizer's toggle is pressed only when the settings stored it as started.
    if (w.EQ.EqStart)
        equalizer.PressToggle();
    parts_.mainWindow->ApplyWindowSettings(w.Main);
    equalizer.ApplyPositions(w.EqPos);
}

PlayerOptions PlayerStartupSteps::LoadOptions() {
    const IniStore ini(SettingsFilePath());
    // The options are loaded whole; then the ones the session, list and controller act on are
    // handed to each.
    parts_.options.Load(::LoadOptions(ini, VKMusicFolder()));
    const PlayerOptions& o = parts_.options.Values();
    parts_.session->SetFileAddMode(o.FileAddMode);
    parts_.session->SetPlayListAddMode(o.PlayListAddMode);
    parts_.session->SetOpenFromParams(o.OpenFromParams);
    parts_.playList->SetNoLeaveDeskPl(o.NoLeaveDeskPl);
    parts_.playList->SetShowItemHint(o.ShowItemHint);
    parts_.controller->SetOutputVolume(o.CangeSysVol);
    return o;
}

void PlayerStartupSteps::Resume() {
    const IniStore ini(SettingsFilePath());
    const ResumeSettings r = LoadResumeSettings(ini);
    // Resuming needs both the stored flag and the RunPlay option; either one off skips it.
    if (!r.setplay || !parts_.options.Values().RunPlay)
        return;
    parts_.controller->SetTrPos(r.playpos);
    constexpr bool kWithoutPlaying = false; // the controller below opens it at the stored place
    // The track is marked played without starting. The controller then opens it at the stored
    // position, paused if it was paused, and an empty played slot opens nothing.
    parts_.session->PlaySelected(kWithoutPlaying);
    const PTrackData track = parts_.session->Model().GetItem_(parts_.session->Model().PlayedIndex());
    if (track)
        parts_.controller->Open2Play(track, r.playpos, r.Pause);
}

void PlayerStartupSteps::OpenArguments(const QStringList& arguments) {
    parts_.session->OpenFromParamStr(arguments);
}

void PlayerStartupSteps::OpenPendingNames() {
    parts_.session->OpenFromCdataList();
}
