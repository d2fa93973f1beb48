/*
 * Splits loading a user's records into two steps. The fetch step fills a temporary list and copies
 * its tracks into a shareable answer. The apply step moves those tracks into the real list, so
 * only ApplyListAnswer changes the real list.
 */
#include "vk/vk_list_answer.h"

#include "playlist/track_list_model.h"
#include "vk/vk_requests.h"

std::shared_ptr<TVkListAnswer> FetchUserAudio(const TVkRequests& requests, const TUser& user, bool replace) {
    auto answer = std::make_shared<TVkListAnswer>();
    TPlayListModel list;
    // The tracks are copied out because the temporary list is destroyed when this function
    // returns.
    answer->Ok = requests.GetUserAudio(user, list, replace);
    answer->Header = list.ListHeader();
    for (int i = 0; i < list.Count(); ++i)
        answer->Tracks.push_back(CopyTrack(*list.GetItem_(i)));
    return answer;
}

int ApplyListAnswer(TVkListAnswer& answer, TPlayListModel& list, bool replace) {
    if (!answer.Ok)
        return -1;
    if (replace) {
        list.Clear();
        list.SetListHeader(answer.Header);
    }
    const int before = list.Count();
    for (auto& track : answer.Tracks)
        list.AddItem_(std::move(track));
    // The moved-from pointers are cleared, so applying the same answer again adds no rows.
    answer.Tracks.clear();
    // As "audio.get" into the list itself would: the header counts the whole list.
    TvnPlayList header = list.ListHeader();
    header.Tracks = QString::number(list.Count());
    list.SetListHeader(header);
    // Without replace, before is the index of the first added row; with replace it is 0.
    return before;
}
