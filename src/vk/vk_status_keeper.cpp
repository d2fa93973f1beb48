/*
 * Keeps the user's own VK status, guarded by a mutex, so that track broadcasts can overwrite it
 * and Restore can put it back.
 */
#include "vk/vk_status_keeper.h"

#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

void TVkStatusKeeper::SignedIn(const TVkRequests& requests) {
    // The request runs outside the lock; when not signed in the kept status is cleared to none.
    std::optional<QString> text;
    if (FNetvora.IsLoggedIn())
        text = requests.GetStatus(FNetvora.GetUserId());
    std::lock_guard lock(FMutex);
    FText = text;
}

void TVkStatusKeeper::Broadcast(const TVkRequests& requests, const TTrackData& track) {
    {
        // Held while reading, so two broadcasts in a row read the status once.
        std::lock_guard lock(FMutex);
        // GetStatus runs under the lock so a concurrent broadcast waits instead of reading the
        // status a second time.
        if (!FText)
            FText = requests.GetStatus(FNetvora.GetUserId());
    }
    // Sent outside the lock; the track's own handling in SetStatus decides between its audio
    // record and its name.
    requests.SetStatus(QString(), &track);
}

bool TVkStatusKeeper::RestoreDue(bool interactionOn, bool broadcastOn) const {
    return interactionOn && broadcastOn && Kept() && FNetvora.IsLoggedIn();
}

bool TVkStatusKeeper::Restore(const TVkRequests& requests, bool interactionOn, bool broadcastOn) const {
    // Kept is read here and again below, each under its own lock.
    if (!RestoreDue(interactionOn, broadcastOn))
        return false;
    requests.SetStatus(*Kept(), nullptr);
    return true;
}

std::optional<QString> TVkStatusKeeper::Kept() const {
    std::lock_guard lock(FMutex);
    return FText;
}
