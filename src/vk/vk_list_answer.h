#pragma once

#include "playlist/track_data.h"
#include "vk/vk_user.h"

#include <memory>
#include <vector>

class TPlayListModel;
class TVkRequests;

// A user's records fetched on a worker, to be put into a list on the interface thread: the list
// is never touched while VK is asked.
struct TVkListAnswer {
    bool Ok = false;
    TvnPlayList Header;
    std::vector<std::unique_ptr<TTrackData>> Tracks;
};

// What "audio.get" gives for the user, as GetUserAudio would put it into a list (replace: with the
// header naming the user). Any thread.
std::shared_ptr<TVkListAnswer> FetchUserAudio(const TVkRequests& requests, const TUser& user, bool replace);
// Puts the records into list (replace: instead of its tracks and header). The list's count before,
// or -1 when nothing came; the list is then untouched.
int ApplyListAnswer(TVkListAnswer& answer, TPlayListModel& list, bool replace);
