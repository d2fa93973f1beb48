#pragma once

#include "playlist/track_data.h"

#include <QString>

#include <mutex>
#include <optional>

class TNetvoraBinding;
class TVkRequests;

// The user's own VK status while the player broadcasts track titles into it: read once before the
// first broadcast (or right after a sign-in) and given back when broadcasting ends, whether the
// switch went off or the player exits. Safe from any thread: the track-opening thread broadcasts
// while the VK worker signs in or restores.
class TVkStatusKeeper {
public:
    explicit TVkStatusKeeper(const TNetvoraBinding& netvora) : FNetvora(netvora) {}

    // A sign-in succeeded: what was kept belonged to the session before; the signed-in user's
    // status is read now (nothing is kept when the sign-in did not hold).
    void SignedIn(const TVkRequests& requests);
    // The track's title goes out as the status; the user's own status is read first when none is
    // kept yet.
    void Broadcast(const TVkRequests& requests, const TTrackData& track);
    // Whether a restore is due: signed in, VK interaction on, broadcasting on (or on until the user
    // just switched it off) and a status kept.
    bool RestoreDue(bool interactionOn, bool broadcastOn) const;
    // Gives the kept status back when a restore is due; true when it was sent.
    bool Restore(const TVkRequests& requests, bool interactionOn, bool broadcastOn) const;
    // The kept status, none before it was read.
    std::optional<QString> Kept() const;

private:
    const TNetvoraBinding& FNetvora;
    mutable std::mutex FMutex;
    std::optional<QString> FText;
};
