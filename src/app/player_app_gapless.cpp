#include "app/player_app.h"

#include "playback/engine_adapters.h"
#include "playback/engine_unit.h"
#include "playback/playback_controller.h"
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_play_list.h"
#include "ui/main/main_window.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"
#include "vk/vk_status_keeper.h"
#include "vk/vk_worker.h"

#include <QTimer>

// The entry that follows is opened ahead by the controller; whatever may change it (the list, the
// play order) makes the controller look again. ReplayGain follows the options and the play order.

void PlayerApp::WireGaplessAndGain() {
    PlaybackController* controller = parts_.controller.get();
    controller->SetPreparer(parts_.opener.get());
    // The open worker sets the VK status when it opens a track; one opened ahead gets it when heard.
    controller->SetOnSwitched([this](PTrackData track) {
        const PlayerOptions& o = parts_.options.Values();
        if (!track || !o.TranslateName || !o.VKLogin || !parts_.vkWorker)
            return;
        TVkStatusKeeper* status = parts_.vkStatus.get();
        TVkRequests* requests = parts_.vkRequests.get();
        TNetvoraBinding* netvora = parts_.modules.netvora.get();
        parts_.vkWorker->Run(
            [status, requests, netvora, track] {
                if (netvora->IsLoggedIn())
                    status->Broadcast(*requests, *track);
                return true;
            },
            [](bool) {});
    });

    const auto applyGain = [this] {
        const PlayerOptions& o = parts_.options.Values();
        TReplayGainSettings settings;
        settings.mode = o.RGMode;
        settings.preampDb = o.RGPreamp;
        settings.preampUntaggedDb = o.RGPreampUntagged;
        settings.randomOrder = parts_.playList->RandomOrder();
        parts_.engineUnit->SetReplayGain(settings);
    };
    applyGain();
    connect(&parts_.options, &OptionsModel::ValuesChanged, this, applyGain);

    // Toggles take their new state after their click handlers: looked at on the next turn.
    const auto orderChanged = [this, applyGain] {
        QTimer::singleShot(0, this, [this, applyGain] {
            applyGain();
            parts_.controller->NextEntryMayHaveChanged();
        });
    };
    connect(parts_.mainWindow.get(), &TMain_Window::RepeatOnePressed, this, orderChanged);
    for (int toggle : {4, 6}) // repeat all, random
        connect(parts_.playList->Button(toggle), &TImgButton::clicked, this, orderChanged);
    // Deletes, moves, shuffles and loads of the playlist window's list, once per turn of the loop.
    connect(parts_.playList->Main_PlayList(), &TImgPlayList::Changed, controller,
            &PlaybackController::NextEntryMayHaveChanged);
}
