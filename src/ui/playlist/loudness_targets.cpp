/*
 * Picks the files a loudness scan covers: the selected row's file plus every other scannable row
 * of the list in the same folder, each file once, in list order.
 */
#include "ui/playlist/loudness_targets.h"
#include "core/name_helpers.h"

#include "playlist/track_list_model.h"

#include <QFileInfo>
#include <QSet>

bool IsLoudnessScannable(const TTrackData& track) {
    // Rejects VK records, CUE tracks, links, ".cda" CD tracks in any letter case, and any path
    // that is not absolute.
    if (track.VKFlag || track.CUEFlag || IsLink(track.filename))
        return false;
    return !track.filename.endsWith(QStringLiteral(".cda"), Qt::CaseInsensitive) &&
           QFileInfo(track.filename).isAbsolute();
}

TLoudnessTargets LoudnessTargetsFor(const TPlayListModel& model, int selected) {
    TLoudnessTargets targets;
    const PTrackData chosen = model.GetItem_(selected);
    if (!chosen)
        return targets;
    if (!IsLoudnessScannable(*chosen)) {
        targets.skipped = 1;
        return targets;
    }
    const QString folder = QFileInfo(chosen->filename).absolutePath();
    QSet<QString> seen;
    for (int i = 0; i < model.Count(); ++i) {
        const PTrackData track = model.GetItem_(i);
        // Folders are compared as absolute path strings. Unscannable rows here are passed over
        // without adding to skipped.
        if (!IsLoudnessScannable(*track) || QFileInfo(track->filename).absolutePath() != folder)
            continue;
        if (!seen.contains(track->filename)) {
            seen.insert(track->filename);
            targets.files << track->filename;
        }
    }
    return targets;
}
