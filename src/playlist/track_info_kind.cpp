#include "playlist/track_info_kind.h"

TTrackInfoKind ClassifyTrackInfo(const TTrackData& track) {
    if (track.CUEFlag && track.OneFile)
        return TTrackInfoKind::tikCueDialog;
    if (track.VKFlag)
        return TTrackInfoKind::tikVK;
    if (track.filename.contains(QStringLiteral("://")))
        return TTrackInfoKind::tikStream;
    return TTrackInfoKind::tikTagDialog;
}
