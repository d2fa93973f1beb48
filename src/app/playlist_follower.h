/*
 * Declares the adapter that lets playback follow the playlist session's list.
 */
#pragma once

#include "playback/playback_ports.h"

class TPlaylistSession;

// The playlist session's list as the list the player follows.
class PlaylistFollower : public FollowedList {
public:
    // Explicit, so a session never turns into a follower by implicit conversion.
    explicit PlaylistFollower(TPlaylistSession& session) : session_(session) {}
    int Count() const override;
    int PlayedIndex() const override;
    void SetPlayedIndex(int index) override;
    PTrackData Item(int index) const override;
    TPlayListModel* ListModel() override;
    void Select(int index) override;
    void PlaySelected() override;
    void DeleteSelected() override;
    void AddFilesDialog() override;
    int RandomIncBest(int count, int rang) override;
    void Repaint() override;

private:
    // Held by reference and never owned: the session must outlive this follower.
    TPlaylistSession& session_;
};
