#pragma once

#include "playlist/track_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class TPlayListModel;

// The .vnpl list file: a header line, the marker line "Tracklist{", one "<key=value*...>" line per
// track and the closing "}", every line ended by CR LF, written as UTF-8. Values are never quoted;
// "*", "<", ">", "{" and "}" are the separators, so free texts are masked before they are written.

// value with each "*", "<", ">", "{" and "}" replaced by "_", and line breaks by blanks.
QString SanitizeListValue(QString value);

// Takes the value of key (such as "Name=") out of line: from the end of the first occurrence of key
// (ASCII letters compared without case) to the line's first "*" (else its first "}", else its first
// ">"), and removes that stretch, key and end mark included, from line. Because the end mark is the
// first "*" of what is left, keys must be taken in the order the writer wrote them. A missing key,
// a line without an end mark, or an end mark standing before the key gives an empty value and
// leaves line unchanged.
QString TakeListKey(QString& line, QStringView key);

// A path holding a separator or a line break is written with those characters and "%" as "%XX"
// (upper-case hex), and its track line ends in "*PathCode=1" so the reader decodes it: no list
// written before carries that key, and every other path is written exactly as it stands.
QString EncodeListPath(const QString& path);
// Every "%XX" of coded turned back into its character.
QString DecodeListPath(QStringView coded);

QString VnplHeaderLine(const TvnPlayList& header);
QString VnplTrackLine(const TTrackData& track);

// A track from a track line; keys that are missing give empty, zero or false fields.
TTrackData ParseListItem(QString line);
// The header from a header line, on top of the defaults: an empty value keeps its default.
TvnPlayList ParseVnplHeader(QString line);

// The header of a list file's lines: the first line holding "vnplaylistheader" (the last line when
// none does).
TvnPlayList VnplHeaderFromLines(const QStringList& lines);

struct VnplDocument {
    bool hasTrackList = false; // a line holding "tracklist" was found
    TvnPlayList header;        // meaningful only with hasTrackList
    std::vector<TTrackData> tracks;
};
VnplDocument VnplDecodeLines(const QStringList& lines);
VnplDocument VnplDecode(const QByteArray& bytes);

// The whole file for the tracks of list, with header as its header line.
QByteArray VnplEncode(const TvnPlayList& header, const TPlayListModel& list);

// The header of the list file at path; the defaults where the file gives nothing or does not exist.
TvnPlayList VNPL_GetHeader(const QString& path);
