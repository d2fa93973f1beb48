/*
 * Chooses the skin package the windows wear and hands it to each of them. A TSkinPrefetch made in
 * the constructor decodes the stored package in the background. LoadAtStart applies its
 * main-window pictures, MainWindowShown lets the rest decode, and Complete moves the whole package
 * into SharedSkin before DressCompanions dresses the other windows. A failure on that route drops
 * the prefetch and goes through LoadWhole, a synchronous load that falls back to the default skin.
 * SwitchTo later replaces the skin by index into the chooser's list.
 */
#include "app/player_skins.h"

#include "app/options_wiring.h"
#include "app/player_parts.h"
#include "app/startup_sequence.h"
#include "app/vk_window_wiring.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "core/name_helpers.h"
#include "core/widgets/user_prompts.h"
#include "desktop/player_tray.h"
#include "skin/list_update.h"
#include "skin/skin_chooser.h"
#include "skin/skin_loader.h"
#include "skin/skin_switch.h"
#include "skin/skinned_window.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "ui/main/skinned_hints.h"
#include "ui/playlist/play_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

// With no primary screen the prefetch decodes at a ratio of 1.
qreal PrimaryScreenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

} // namespace

PlayerSkins::PlayerSkins(PlayerParts& parts, UserPrompts& prompts)
    : parts_(parts), prompts_(prompts),
      prefetch_(std::make_unique<TSkinPrefetch>(LoadEarlySettings(IniStore(SettingsFilePath())).Skin,
                                                PrimaryScreenRatio())) {}

PlayerSkins::~PlayerSkins() = default;

void PlayerSkins::CopyBundled() {
    // The bundled skins are kept in the user's folder so that the fallback to "Default.vnsk" works as
    // there; an upgraded package's skins replace the copies made earlier.
    SyncBundledSkins(ProgramFolder() + QStringLiteral("Skins"), SkinsFolder());
}

bool PlayerSkins::LoadAtStart(const QString& storedPath) {
    // Only the main window's pictures are needed before it is shown: the rest of the package
    // decodes on while it maps.
    if (prefetch_) {
        if (std::optional<TSkin> parts = prefetch_->TakeMainWindowParts(storedPath)) {
            SharedSkin() = std::move(*parts);
            if (parts_.mainWindow->ApplySkinPictures(SharedSkin())) {
                path_ = storedPath;
                // wholePending_ is set only here, where prefetch_ exists, so Complete may
                // dereference it.
                wholePending_ = true;
                return true;
            }
        }
        // An empty or refused prefetch is dropped for good; LoadWhole then overwrites whatever
        // partial parts SharedSkin holds.
        prefetch_.reset();
    }
    return LoadWhole(storedPath);
}

bool PlayerSkins::LoadWhole(const QString& storedPath) {
    const TApplySkin apply = [this](const QString&) { return DressMainWindow(); };
    const int result = LoadSkinWithFallback(storedPath, SharedSkin(), SkinsFolder(), apply);
    // Negative means neither the stored nor the default skin applied, and zero means the stored
    // one did; any other value records the default package's path.
    if (result < 0)
        return false;
    path_ = result == 0 ? storedPath : SkinsFolder() + QLatin1String(DefaultSkinFileName);
    return true;
}

void PlayerSkins::MainWindowShown() {
    if (prefetch_)
        prefetch_->GoOn();
}

bool PlayerSkins::Complete() {
    // std::exchange clears the flag, so only the first call after a prefetched start does work;
    // any other call returns true.
    if (!std::exchange(wholePending_, false))
        return true;
    std::optional<TSkin> whole = prefetch_->Take(path_);
    prefetch_.reset();
    if (whole && TPlay_List::SkinFits(*whole)) {
        SharedSkin() = std::move(*whole);
        return true;
    }
    // A later part of the package failed: the load goes as any failed one, to the default skin.
    return LoadWhole(path_);
}

bool PlayerSkins::DressAll() {
    const TSkin& skin = SharedSkin();
    parts_.equalizer->CallBackSkinLoad(skin);
    parts_.hints->SkinLoaded(skin);
    if (parts_.vkWindow)
        parts_.vkWindow->SkinLoaded(skin);
    // The equalizer, hints and VK window are dressed regardless; the list is skipped when the main
    // window fails.
    return parts_.mainWindow->CallBackSkinLoad(skin) && parts_.playList->CallBackSkinLoad(skin);
}

bool PlayerSkins::DressMainWindow() {
    // The list's own check comes first, so that a skin the list cannot take falls back to the
    // default skin as the full apply would.
    const TSkin& skin = SharedSkin();
    return TPlay_List::SkinFits(skin) && parts_.mainWindow->ApplySkinPictures(skin);
}

void PlayerSkins::DressCompanions() {
    const TSkin& skin = SharedSkin();
    // Results are ignored here. The hover pictures and fonts are the main-window parts that the
    // start-up route has not yet applied.
    parts_.mainWindow->ApplySkinHoverPictures(skin);
    parts_.mainWindow->ApplySkinFonts(skin);
    parts_.equalizer->CallBackSkinLoad(skin);
    parts_.hints->SkinLoaded(skin);
    if (parts_.vkWindow)
        parts_.vkWindow->SkinLoaded(skin);
    parts_.playList->CallBackSkinLoad(skin);
}

void PlayerSkins::FillMenus() {
    parts_.skinChooser->SetSkinsFolder(SkinsFolder());
    parts_.skinChooser->UpdataSkinList();
    QStringList names;
    // Names keep the chooser's path order, so the n-th tray name matches paths[n] in SwitchTo.
    for (const QString& path : parts_.skinChooser->SkinPaths())
        names << ExtractBaseName(path);
    parts_.tray->SetSkinNames(names);
}

void PlayerSkins::SwitchTo(int index) {
    const QStringList paths = parts_.skinChooser->SkinPaths();
    if (index < 0 || index >= paths.size())
        return;
    TMain_Window& mainWindow = *parts_.mainWindow;
    TPlay_List& playList = *parts_.playList;
    const QSize listSize = playList.size();
    path_ = paths[index];
    TSkinSwitchSteps steps;
    steps.apply = [this](const QString&) { return DressAll(); };
    steps.fallingBack = [this, &mainWindow] {
        prompts_.Warning(nullptr, StartupSequence::kSkinMissingText);
        mainWindow.SetMinMax(TFrmMode::fmNormal);
    };
    SwitchSkin(path_, SharedSkin(), SkinsFolder(), steps);
    mainWindow.move(KeepInsideWorkArea(mainWindow.geometry(), WorkAreaFor(mainWindow)));
    // The size kept before the switch is grown to the new minimum: 300x200 with a 320x150 minimum
    // becomes 320x200.
    playList.resize(listSize.expandedTo(playList.minimumSize()));
    playList.RunLayout();
    playList.update();
    mainWindow.update();
    ShowName();
}

void PlayerSkins::ShowName() {
    parts_.optionsWiring->SetSkinName(ExtractBaseName(path_));
}
