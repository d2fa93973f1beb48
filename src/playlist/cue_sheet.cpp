/*
 * Parses CUE sheet text into a playlist header and track entries, matching keywords anywhere in a
 * line rather than by position. CueDecodeLines starts after the first FILE line, gathers
 * performer, title and INDEX stamps, emits a track once all three are seen, and gives the previous
 * track its length from the difference of INDEX 01 stamps. CueTimeToMs turns minute:second:frame
 * stamps into milliseconds. CUE_Load reads and decodes the file, optionally resets the model, then
 * adds the tracks.
 */
#include "playlist/cue_sheet.h"

#include "playlist/list_text.h"
#include "playlist/track_list_model.h"

#include <algorithm>
#include <limits>

namespace {

std::optional<qint64> CueNumber(QStringView text) {
    text = text.trimmed();
    bool ok = false;
    // A leading sign is accepted; an empty or non-numeric part fails.
    const qint64 value = text.toLongLong(&ok, 10);
    // Minutes of a real disc image stay far below this; the cap keeps the sums from overflowing.
    if (!ok || value > (qint64(1) << 40) || value < -(qint64(1) << 40))
        return std::nullopt;
    return value;
}

// Cuts line up to and including its first double quote and returns the text up to the next one;
// empty when the line holds fewer than two quotes.
QString TakeQuoted(QString& line) {
    const qsizetype first = line.indexOf(u'"');
    if (first < 0)
        return {};
    line.remove(0, first + 1);
    const qsizetype second = line.indexOf(u'"');
    return second < 0 ? QString() : line.left(second);
}

// The audio file of a FILE line. The CUE format lets a name without blanks stand unquoted
// (FILE track01.wav WAVE); it is then the word between "FILE" and the file type.
QString FileLineName(const QString& line, qsizetype filePos) {
    QString rest = line;
    // With two quotes the quoted name wins; for FILE track01.wav WAVE the words are "track01.wav
    // WAVE" and the text before the last blank is the name.
    if (rest.count(u'"') >= 2)
        return TakeQuoted(rest);
    const QString words = line.mid(filePos + 4).trimmed();
    const qsizetype lastBlank = words.lastIndexOf(u' ');
    return lastBlank > 0 ? words.left(lastBlank).trimmed() : words;
}

// Seconds between two stamps rounded to the nearest whole second, halves to even.
std::optional<qint32> SecondsBetween(const QString& from, const QString& to) {
    const auto start = CueTimeToMs(from);
    const auto end = CueTimeToMs(to);
    if (!start || !end)
        return std::nullopt;
    const qint64 diff = *end - *start;
    qint64 seconds = diff / 1000;
    qint64 rest = diff % 1000;
    // Floors toward minus infinity so the rest is in 0..999: -1500 ms gives -2 with rest 500, and
    // -2 is even, so it stays -2.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    if (rest > 500 || (rest == 500 && (seconds & 1) != 0))
        ++seconds;
    // Out-of-range sums are clamped to the qint32 range.
    return static_cast<qint32>(
        std::clamp<qint64>(seconds, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

} // namespace

std::optional<qint64> CueTimeToMs(QStringView stamp) {
    const auto parts = stamp.split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    const auto minutes = CueNumber(parts[0]);
    const auto seconds = CueNumber(parts[1]);
    const auto frames = CueNumber(parts[2]);
    if (!minutes || !seconds || !frames)
        return std::nullopt;
    // Frames are 1/75 s, truncated: 01:02:37 is 60000 + 2000 + 493 = 62493 ms.
    return *minutes * 60000 + *seconds * 1000 + *frames * 1000 / 75;
}

TvnPlayList CueHeaderFromLines(const QStringList& lines) {
    TvnPlayList header;
    TPlayListModel::FillHeader(header);
    // The header takes values up to and including the first line containing TRACK; "REM GENRE"
    // plus a blank is 10 characters, hence the offset.
    for (QString line : lines) {
        const bool lastLine = line.contains(u"TRACK");
        qsizetype pos = line.indexOf(u"REM GENRE");
        if (pos >= 0)
            header.Genre = line.mid(pos + 10);
        pos = line.indexOf(u"REM DATE");
        if (pos >= 0)
            header.Year = line.mid(pos + 9);
        if (line.contains(u"REM COMMENT"))
            header.Label_ = TakeQuoted(line);
        if (line.contains(u"PERFORMER"))
            header.Artist = TakeQuoted(line);
        if (line.contains(u"TITLE"))
            header.Album = TakeQuoted(line);
        if (lastLine)
            break;
    }
    // Name reads "Artist- Album".
    header.Name = header.Artist + QStringLiteral("- ") + header.Album;
    return header;
}

CueTracks CueDecodeLines(const QStringList& lines, const QString& sheetFolder) {
    CueTracks result;
    std::vector<TTrackData>& tracks = result.tracks;
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(u"FILE"))
        ++i;
    // A sheet without any FILE line gives no tracks.
    if (i == lines.size())
        return result;
    const QString firstFile =
        sheetFolder + LocalSeparators(FileLineName(lines[i], lines[i].indexOf(u"FILE")));

    bool oneFile = true;
    QString currentFile;
    QString performer, title, start, pregap;
    bool seenPerformer = false, seenTitle = false, seenStart = false;
    for (++i; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.contains(u"PERFORMER")) {
            performer = TakeQuoted(line);
            seenPerformer = true;
        }
        if (line.contains(u"TITLE")) {
            title = TakeQuoted(line);
            seenTitle = true;
        }
        qsizetype pos = line.indexOf(u"INDEX 01");
        if (pos >= 0) {
            start = line.mid(pos + 9);
            seenStart = true;
        }
        pos = line.indexOf(u"INDEX 00");
        if (pos >= 0)
            pregap = line.mid(pos + 9);
        // After each emitted track currentFile falls back to the first file, so a track takes a
        // later file only when its FILE line comes after the previous track was emitted.
        if (currentFile.isEmpty())
            currentFile = firstFile;
        pos = line.indexOf(u"FILE");
        if (pos >= 0) {
            currentFile = sheetFolder + LocalSeparators(FileLineName(line, pos));
            oneFile = false;
        }
        // A block lacking its own PERFORMER, TITLE or INDEX 01 is not emitted alone; the next
        // complete set yields one entry with the latest values.
        if (!(seenPerformer && seenTitle && seenStart))
            continue;
        if (!tracks.empty()) {
            TTrackData& previous = tracks.back();
            // An unparsable stamp stops decoding with ok false, keeping the tracks already made.
            const auto seconds = SecondsBetween(previous.Index01, start);
            if (!seconds) {
                result.ok = false;
                break;
            }
            previous.time = *seconds;
        }
        TTrackData track;
        track.filename = currentFile;
        track.Name = performer + u'-' + title;
        track.OrigName = track.Name;
        track.Format = UpperExtension(currentFile);
        track.CUEFlag = true;
        track.InfoUpdt = true;
        track.Index01 = start;
        // Performer, title and the pre-gap stamp carry over to the next track.
        track.Index00 = pregap;
        track.OneFile = oneFile;
        tracks.push_back(std::move(track));
        seenPerformer = seenTitle = seenStart = false;
        currentFile.clear();
    }

    if (!tracks.empty()) {
        // Sheets naming several files mark every track as not sharing one file and name it by its
        // file.
        if (!oneFile) {
            for (TTrackData& track : tracks) {
                track.OneFile = false;
                track.OrigName = FileNamePart(track.filename);
            }
        } else {
            // The last track runs to the end of the file; its length is found when it is opened.
            tracks.back().time = 0;
        }
    }
    return result;
}

CueTracks CueDecode(const QByteArray& bytes, const QString& sheetFolder) {
    return CueDecodeLines(DecodeListLines(bytes), sheetFolder);
}

TvnPlayList CUE_GetHeader(const QString& path) {
    // An unreadable sheet still yields the default header.
    if (const auto bytes = ReadListFile(path))
        return CueHeaderFromLines(DecodeListLines(*bytes));
    TvnPlayList header;
    TPlayListModel::FillHeader(header);
    return header;
}

bool TPlayListModel::CUE_Load(const QString& filename, bool New) {
    const auto bytes = ReadListFile(filename);
    if (!bytes)
        return false;
    const QStringList lines = DecodeListLines(*bytes);
    // A new load clears the list and the played index first; otherwise tracks are appended.
    if (New) {
        FPlayed = -1;
        Clear();
        SetListHeader(CueHeaderFromLines(lines));
    }
    CueTracks sheet = CueDecodeLines(lines, ListFolder(filename));
    for (TTrackData& track : sheet.tracks) {
        Yield();
        AddItem_(std::make_unique<TTrackData>(std::move(track)));
    }
    // A partial parse still adds the tracks it made and returns false.
    return sheet.ok;
}
