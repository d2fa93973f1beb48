#pragma once

#include "playlist/track_data.h"

#include <QString>

// Target names of downloads. A name made from outside text (a VK title, a record id, a link) must
// stay a plain file name inside the chosen folder, whatever the text holds.

// The name every empty or dots-only file name becomes.
inline const QString kUntitledName = QStringLiteral("Без названия");

// text as a plain file name: SafeFileName, trimmed; empty, "." or ".." and other dots-only texts
// become kUntitledName.
QString ConfinedFileName(const QString& text);

// The link's extension in lower case with its dot (".mp3"), taken from the path of the link so that
// a query string is no part of it. Empty when the path has none or it is not 1 to 5 letters and
// digits.
QString LinkExtension(const QString& link);

// folder + name + ext cut to the path length the player allows (250 characters before the extension).
// Only the name is cut, never the folder, and the name with its extension stays within the 255 bytes a
// file name may take on disk.
QString FitTargetPath(const QString& folder, const QString& name, const QString& ext);

// How the files of a group download are named.
enum class TGroupNaming {
    ByTitle = 1,    // "По названию записи ВК": the track's OrigName, optionally numbered
    ByRecordId = 2, // "Совпадают с id записи ВК": the record's aid, never numbered
};

// The target of the track at running number (1 for the first) of a group whose last - first index
// is span. folder ends with "/".
QString GroupTargetPath(const TTrackData& track, long long number, long long span, bool numbered,
                        TGroupNaming naming, const QString& folder);

// Where a VK track dragged out of the playlist is written before the drop target gets it:
// the temporary folder + its title + ".mp3".
QString DragOutTempPath(const TTrackData& track, const QString& tempFolder);

// True when files can be written into folder: the folder, or the nearest folder above it that
// exists when it is still to be made, takes a new file. Tried, not read from the permissions (a
// read-only mount, or a user who may write anywhere). Creates nothing that stays.
bool CanWriteFilesInto(const QString& folder);
