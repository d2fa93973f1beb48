#include "app/playlist_follower.h"

#include "playlist/track_list_model.h"
// play_list.h assigns these windows inline; it needs them complete.
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/list_update.h"
#include "ui/playlist/net_open_dlg.h"
#include "ui/playlist/play_list.h"

int PlaylistFollower::Count() const { return window_.Main_PlayList()->Count(); }
int PlaylistFollower::PlayedIndex() const { return window_.Main_PlayList()->PlayedIndex(); }
void PlaylistFollower::SetPlayedIndex(int index) { window_.Main_PlayList()->SetPlayedIndex(index); }
PTrackData PlaylistFollower::Item(int index) const { return window_.Model().GetItem_(index); }

void PlaylistFollower::Select(int index) {
    window_.Main_PlayList()->SetItemIndex(index);
    window_.Main_PlayList()->MakeVisible(index);
    window_.ListClick(false);
}

void PlaylistFollower::PlaySelected() { window_.ListDoubleClick(true); }
void PlaylistFollower::DeleteSelected() { window_.DeleteSelectedClick(); }
void PlaylistFollower::AddFilesDialog() { window_.AddFilesClick(); }
int PlaylistFollower::RandomIncBest(int count, int rang) { return window_.Model().RandomIncBest(count, rang); }
void PlaylistFollower::Repaint() { window_.Main_PlayList()->update(); }
