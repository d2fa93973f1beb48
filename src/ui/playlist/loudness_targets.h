#pragma once

#include <QStringList>

class TPlayListModel;
struct TTrackData;

// A file on disk the loudness scanner can measure and tag: not a stream, a VK record, a CD track or
// a track cut from a CUE sheet's shared file.
bool IsLoudnessScannable(const TTrackData& track);

struct TLoudnessTargets {
    QStringList files; // each once, in list order
    int skipped = 0;   // rows that are no file on disk (streams, VK, CD, CUE tracks)
};

// What a scan started on the selected row covers: the row's file and the list's other files of
// the same folder, since album values are only right when measured over the whole album (the
// scanner groups those files by their album tag). Nothing, with the row counted as skipped, when
// it is no file on disk; nothing at all without a selection.
TLoudnessTargets LoudnessTargetsFor(const TPlayListModel& model, int selected);
