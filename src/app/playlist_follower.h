#pragma once

#include "playback/playback_ports.h"

class TPlay_List;

// The playlist window's list as the list the player follows.
class PlaylistFollower : public FollowedList {
public:
    explicit PlaylistFollower(TPlay_List& window) : window_(window) {}
    int Count() const override;
    int PlayedIndex() const override;
    void SetPlayedIndex(int index) override;
    PTrackData Item(int index) const override;
    void Select(int index) override;
    void PlaySelected() override;
    void DeleteSelected() override;
    void AddFilesDialog() override;
    int RandomIncBest(int count, int rang) override;
    void Repaint() override;

private:
    TPlay_List& window_;
};
