/*
 * Picks the info view for a track: a single-file CUE track first, then a VK record, then a link,
 * then a file.
 */
#include "playlist/track_info_kind.h"

#include "core/name_helpers.h"

TTrackInfoKind ClassifyTrackInfo(const TTrackData& track) {
    if (track.CUEFlag && track.OneFile)
        return TTrackInfoKind::tikCueDialog;
    // This is checked before IsLink because a VK record's filename is its stream link.
    if (track.VKFlag)
        return TTrackInfoKind::tikVK;
    if (IsLink(track.filename))
        return TTrackInfoKind::tikStream;
    return TTrackInfoKind::tikTagDialog;
}
