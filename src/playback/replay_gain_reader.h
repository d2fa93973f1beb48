#pragma once

#include "lorvane/file/replay_gain.h"
#include "playlist/track_data.h"

// The ReplayGain values in the tags of an entry's file (none for an address). Reads the file: for the
// open worker, never the interface thread.
lorvane::ReplayGainValues ReadEntryReplayGain(const TTrackData& entry);
