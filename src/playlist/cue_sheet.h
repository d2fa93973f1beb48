#pragma once

#include "playlist/track_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// CUE sheets: the tracks of one disc image (or of several audio files) by their start stamps.

// A stamp minutes:seconds:frames (75 frames to a second) in milliseconds, the frames cut to whole
// milliseconds: "00:00:37" gives 493. Nothing when the stamp is not three decimal integers.
std::optional<qint64> CueTimeToMs(QStringView stamp);

// The disc data of a sheet's lines, on top of the default header.
TvnPlayList CueHeaderFromLines(const QStringList& lines);

struct CueTracks {
    std::vector<TTrackData> tracks;
    bool ok = true; // false when a broken start stamp ended the reading; the tracks before it stay
};
// The tracks of a sheet's lines; sheetFolder is the sheet's folder with its trailing "/".
CueTracks CueDecodeLines(const QStringList& lines, const QString& sheetFolder);
CueTracks CueDecode(const QByteArray& bytes, const QString& sheetFolder);

// The disc data of the sheet at path; the defaults when it cannot be read.
TvnPlayList CUE_GetHeader(const QString& path);
