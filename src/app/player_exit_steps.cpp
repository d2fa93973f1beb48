/*
 * Carries out the exit steps on the shared PlayerParts: gathering window places and state, saving
 * the current list and the VK library, stopping playback and restoring the VK status. The VK steps
 * cope with objects that are only made once the modules have loaded. A missing user menu counts as
 * saved and gives an empty library path, and the status restore is skipped when there is no
 * worker.
 */
#include "app/player_exit_steps.h"

#include "vk/vk_status_keeper.h"
#include "vk/vk_worker.h"

#include "app/player_parts.h"
#include "app/player_skins.h"
#include "app/vk_user_menu.h"
#include "playback/engine_unit.h"
#include "playback/playback_controller.h"
#include "playlist/playlist_session.h"
#include "playlist/track_list_model.h"
#include "skin/list_update.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

WindowSettings PlayerExitSteps::CollectWindows() {
    const TPlay_List& playList = *parts_.playList;
    const TEQ_BOX& equalizer = *parts_.equalizer;
    WindowSettings w;
    parts_.mainWindow->CollectWindowSettings(w.Main);
    w.Main.Skin = skins_.Path();
    w.PlayList.Width = playList.width();
    w.PlayList.Height = playList.height();
    w.PlayList.pos_x = playList.x();
    w.PlayList.pos_y = playList.y();
    // The selected item is saved, and LoadWindows restores it both as the selection and as the
    // played index.
    w.PlayList.Playind = parts_.session->Model().ItemIndex();
    w.PlayList.repeatAll = playList.RepeatAll();
    w.PlayList.random = playList.RandomOrder();
    w.EQ.pos_x = equalizer.x();
    w.EQ.pos_y = equalizer.y();
    w.EQ.EqStart = equalizer.EqualizerOn();
    w.EqPos = equalizer.Positions();
    return w;
}

bool PlayerExitSteps::SaveCurrentList(const QString& path) {
    TPlaylistSession& session = *parts_.session;
    // The list is saved as VNPL with the model's own header.
    return session.SaveListFile(path, session.Model().ListHeader(), TPlayListFormat::VNPL);
}

bool PlayerExitSteps::SaveVkLibrary() {
    return !parts_.vkUserMenu || parts_.vkUserMenu->Save();
}

QString PlayerExitSteps::VkLibraryPath() {
    return parts_.vkUserMenu ? parts_.vkUserMenu->LibraryPath() : QString();
}

void PlayerExitSteps::StopPlayback() {
    // The controller is stopped first, then the engine unit stops and frees its channel. Each step
    // is skipped if its object was never built.
    if (parts_.controller)
        parts_.controller->DoStop();
    if (parts_.engineUnit)
        parts_.engineUnit->EngineStop(TStopMode::FreeChannel);
}

void PlayerExitSteps::RestoreVkStatus() {
    if (!parts_.vkWorker)
        return;
    const PlayerOptions& o = parts_.options.Values();
    // The options are read now on the calling thread, and the job gets copies of the values.
    const bool interactionOn = o.VKLogin;
    const bool broadcastOn = o.TranslateName;
    TVkStatusKeeper* status = parts_.vkStatus.get();
    TVkRequests* requests = parts_.vkRequests.get();
    // Sent from the VK worker; the end of the program gives it a moment (PlayerApp::EndVkCalls).
    parts_.vkWorker->Run([status, requests, interactionOn,
                          broadcastOn] { return status->Restore(*requests, interactionOn, broadcastOn); },
                         [](bool) {});
}
