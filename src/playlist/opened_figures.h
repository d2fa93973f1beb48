#pragma once

#include "core/name_helpers.h"
#include "playlist/engine_records.h"
#include "playlist/track_data.h"

// What the first open of a plain entry writes into it: the figures, and the display name when the
// user wants names from the tags. The open worker and the background filler both write through
// here, so an entry filled early looks exactly as if it had been opened.
inline void StoreOpenedFigures(TTrackData& item, const TBaseInfo& info, bool takeName) {
    if (takeName)
        item.Name = info.Name;
    item.time = info.Time;
    item.Freq = info.SampleRate;
    item.BitRate = info.BitRate;
    item.InfoUpdt = false;
}

// A local file whose figures are still to be read, with none of the special opens: a stream, a VK
// record or a CUE track reads its figures when it is opened.
inline bool NeedsOpenedFigures(const TTrackData& item) {
    return item.InfoUpdt && !item.VKFlag && !item.CUEFlag && !item.filename.isEmpty() &&
           !IsLink(item.filename);
}
