/*
 * Reads an entry's ReplayGain tags from its file; link entries get default-constructed values
 * without touching any file.
 */
#include "playback/replay_gain_reader.h"
#include "core/name_helpers.h"

#include <QFile>

lorvane::ReplayGainValues ReadEntryReplayGain(const TTrackData& entry) {
    if (IsLink(entry.filename))
        return {};
    return lorvane::ReadReplayGain(QFile::encodeName(entry.filename).toStdString());
}
