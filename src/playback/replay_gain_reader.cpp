#include "playback/replay_gain_reader.h"

#include <QFile>

lorvane::ReplayGainValues ReadEntryReplayGain(const TTrackData& entry) {
    if (entry.filename.contains(QStringLiteral("://")))
        return {};
    return lorvane::ReadReplayGain(QFile::encodeName(entry.filename).toStdString());
}
