#pragma once

#include "playlist/track_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TPlayListModel;

// Extended M3U lists: "#EXTM3U", then per track "#EXTINF:<seconds>,<name>" and its path or link.

// The list's tracks as an M3U file (UTF-8, CR LF). No header is written and names are not masked.
QByteArray M3uEncode(const TPlayListModel& list);

// Where an M3U line points: a "C:\" drive path, an absolute "/" path and a link ("scheme://") stay as
// they are, a "file://" URL becomes its local path, anything else is joined to listFolder
// (which ends with "/"), Windows "\" separators turned into "/".
QString ResolveM3uPath(const QString& line, const QString& listFolder);

// The tracks of an M3U list's lines; listFolder is the folder of the list with its trailing "/".
std::vector<TTrackData> M3uDecodeLines(const QStringList& lines, const QString& listFolder);
std::vector<TTrackData> M3uDecode(const QByteArray& bytes, const QString& listFolder);
