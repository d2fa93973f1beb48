/*
 * Adapts the playlist session to the FollowedList interface the playback side uses, forwarding
 * each call to the session or to its track model.
 */
#include "app/playlist_follower.h"

#include "playlist/playlist_session.h"

int PlaylistFollower::Count() const {
    return session_.Model().Count();
}
int PlaylistFollower::PlayedIndex() const {
    return session_.Model().PlayedIndex();
}
void PlaylistFollower::SetPlayedIndex(int index) {
    session_.Model().SetPlayedIndex(index);
}
PTrackData PlaylistFollower::Item(int index) const {
    return session_.Model().GetItem_(index);
}
TPlayListModel* PlaylistFollower::ListModel() {
    return &session_.Model();
}
void PlaylistFollower::Select(int index) {
    session_.Select(index);
}
void PlaylistFollower::PlaySelected() {
    // The session is asked to play the selected track at once, unlike the start-up resume, which
    // passes false.
    session_.PlaySelected(true);
}
void PlaylistFollower::DeleteSelected() {
    session_.DeleteSelected();
}
void PlaylistFollower::AddFilesDialog() {
    session_.AddFilesDialog();
}
int PlaylistFollower::RandomIncBest(int count, int rang) {
    return session_.Model().RandomIncBest(count, rang);
}
void PlaylistFollower::Repaint() {
    session_.Refresh();
}
