/*
 * Owns the player objects: the session and the equalizer sink are made at construction, and the
 * background and VK objects are torn down in a fixed order ahead of the implicit member
 * destruction. Metrics gathers the work area and window sizes that stored window places are
 * checked against.
 */
#include "app/player_parts.h"

#include "app/equalizer_sink.h"
#include "app/options_wiring.h"
#include "app/playlist_follower.h"
#include "app/vk_user_menu.h"
#include "app/vk_window_wiring.h"
#include "core/app_folders.h"
#include "desktop/mpris_service.h"
#include "desktop/player_tray.h"
#include "playback/engine_adapters.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/lorvane_binding.h"
#include "playback/playback_controller.h"
#include "playlist/playlist_session.h"
#include "playlist/tag_filler.h"
#include "skin/list_update.h"
#include "skin/skin_chooser.h"
#include "skin/skin_loader.h"
#include "skin/skinned_window.h"
#include "ui/downloads/download_service.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_window.h"
#include "ui/main/skinned_hints.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"
#include "vk/vk_sign_in.h"
#include "vk/vk_status_keeper.h"
#include "vk/vk_worker.h"

PlayerParts::PlayerParts()
    : session(std::make_unique<TPlaylistSession>()), eqSink(std::make_unique<AppEqualizerSink>()) {}

PlayerParts::~PlayerParts() {
    // The workers may still hold the engine unit; they go before the unit and the modules.
    tagFiller.reset();
    if (controller)
        controller->SetPreparer(nullptr); // its notices point at the controller
    // The explicit resets run before any member is destroyed. Left to the reverse order of
    // declaration, the windows would go before the opener and the VK user menu.
    opener.reset();
    vkWindow.reset();
    vkUserMenu.reset();
    mpris.reset();
    controller.reset();
}

WindowMetrics PlayerParts::Metrics() const {
    const QRect area = WorkAreaFor(*mainWindow);
    const TSkin& skin = SharedSkin();
    WindowMetrics m;
    // right() is the last pixel column, so adding 1 gives the width for an area that starts at 0.
    // For example, a right edge of 1919 gives 1920.
    m.workWidth = area.right() + 1;
    m.workHeight = area.bottom() + 1;
    m.mainWidth = mainWindow->width();
    m.mainHeight = mainWindow->height();
    // Before the other windows exist only the main window's figures count.
    const QSize listSize = playList ? playList->size() : QSize();
    // The skin's list pictures decide the list size when they are present. Otherwise the window's
    // size is used, and with no playlist window the default QSize gives -1.
    m.listWidth = skin.Image(spListBack).isNull() ? listSize.width() : skin.Image(spListBack).width();
    m.listHeight = skin.Image(spListOver).isNull() ? listSize.height() : skin.Image(spListOver).height();
    const QSize eqSize = equalizer ? equalizer->size() : QSize();
    m.eqWidth = eqSize.width();
    m.eqHeight = eqSize.height();
    return m;
}

QString CurrentListPath() {
    return AppFolder() + QStringLiteral("CurList.vnpl");
}
