#pragma once

#include "playlist/track_data.h"

// What "Информация" shows for a track.
enum class TTrackInfoKind {
    tikCueDialog, // a track of a single-file CUE sheet: the CUE dialog
    tikVK,        // a VK record: the VK track window
    tikStream,    // a link: the message naming it
    tikTagDialog, // a file: the tag library's dialog
};

TTrackInfoKind ClassifyTrackInfo(const TTrackData& track);
