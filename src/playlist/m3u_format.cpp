/*
 * Reads and writes extended M3U lists. M3uEncode writes each track of a TPlayListModel as an
 * "#EXTINF" line with its length and one-line name followed by its filename, in UTF-8 with CR LF.
 * M3uDecode turns the file's bytes into lines, and M3uDecodeLines pairs each path line with the
 * "#EXTINF" line before it, resolving the path through ResolveM3uPath. The helpers in the
 * anonymous namespace sort a line into drive path, file URL or link.
 */
#include "playlist/m3u_format.h"

#include "core/name_helpers.h"
#include "playlist/list_text.h"
#include "playlist/track_list_model.h"

#include <QUrl>

#include <optional>

namespace {

// Line breaks inside a name would split its entry in two.
QString OneLine(QString text) {
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

// Leading and trailing blanks and control characters off.
QString TrimLine(const QString& line) {
    // Every code unit up to U+0020 counts, so tabs, CR and other controls go as well as spaces.
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line[first].unicode() <= 0x20)
        ++first;
    while (last > first && line[last - 1].unicode() <= 0x20)
        --last;
    return line.mid(first, last - first);
}

bool IsDrivePath(const QString& line) {
    // Only ":\" after the first character is checked: "C:\Music\a.mp3" matches, "C:/Music" does
    // not.
    return line.size() >= 3 && line[1] == u':' && line[2] == u'\\';
}

// RFC 3986 scheme: a letter, then letters, digits, "+", "-" or ".", then "://".
bool HasScheme(const QString& line) {
    const qsizetype sep = line.indexOf(QStringLiteral("://"));
    // No "://" (-1) or one at the very start (0) means no scheme.
    if (sep <= 0)
        return false;
    for (qsizetype i = 0; i < sep; ++i) {
        const char16_t c = line[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

bool IsFileUrl(const QString& line) {
    return line.size() > 7 && AsciiIndexOf(line, u"file://") == 0;
}

TTrackData PendingTrack() {
    TTrackData track;
    // InfoUpdt marks the figures as still to be read on first open.
    track.InfoUpdt = true;
    return track;
}

} // namespace

QByteArray M3uEncode(const TPlayListModel& list) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("#EXTM3U") + crlf;
    for (int i = 0; i < list.Count(); ++i) {
        const PTrackData track = list.GetItem_(i);
        // A length of -1 for a live stream is written back as -1.
        text +=
            QStringLiteral("#EXTINF:") + QString::number(track->time) + u',' + OneLine(track->Name) + crlf;
        text += track->filename + crlf;
    }
    return text.toUtf8();
}

QString ResolveM3uPath(const QString& line, const QString& listFolder) {
    if (IsDrivePath(line) || line.startsWith(u'/'))
        return line;
    if (IsFileUrl(line)) {
        const QString local = QUrl(line).toLocalFile();
        // A URL that QUrl cannot turn into a local path stays as written.
        return local.isEmpty() ? line : local;
    }
    if (HasScheme(line))
        return line;
    // Example: "sub\a.mp3" with folder "/music/" gives "/music/sub/a.mp3".
    return listFolder + LocalSeparators(line);
}

std::vector<TTrackData> M3uDecodeLines(const QStringList& lines, const QString& listFolder) {
    std::vector<TTrackData> tracks;
    std::optional<TTrackData> pending;
    for (const QString& raw : lines) {
        const QString line = TrimLine(raw);
        // The marker matches in any case. Example: "#EXTINF:215,Artist - Song" gives colon 7,
        // comma 11, time 215 and that name; a second #EXTINF before a path replaces the first.
        if (line.left(7).toUpper() == u"#EXTINF") {
            // "#EXTINF:<seconds>,<title>"; a length that is not a number reads as 0, -1 (a live
            // stream) stays -1.
            pending = PendingTrack();
            const qsizetype colon = line.indexOf(u':');
            const qsizetype comma = line.indexOf(u',');
            // Without a comma after the colon the time keeps the track's default; a name is still
            // taken after any comma.
            if (colon >= 0 && comma > colon) {
                bool ok = false;
                const int seconds = line.mid(colon + 1, comma - colon - 1).toInt(&ok, 10);
                pending->time = ok ? seconds : 0;
            }
            if (comma >= 0)
                pending->Name = line.mid(comma + 1);
        } else if (!pending) {
            pending = PendingTrack();
        }
        // The #EXTINF line itself ends here too, as it starts with "#"; an #EXTINF with no path
        // line after it is dropped.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;

        const bool link = !IsFileUrl(line) && HasScheme(line);
        pending->filename = ResolveM3uPath(line, listFolder);
        // The display name comes from the line as written, not the joined path, except that a file
        // URL uses its local path.
        const QString local = link ? line : (IsFileUrl(line) ? pending->filename : LocalSeparators(line));
        if (pending->Name.isEmpty())
            pending->Name = ExtractDisplayName(local);
        pending->OrigName = pending->Name;
        pending->Format = link ? UpperExtension(QUrl(line).path()) : UpperExtension(local);
        tracks.push_back(std::move(*pending));
        // Reset so the next path line does not reuse this #EXTINF.
        pending.reset();
    }
    return tracks;
}

std::vector<TTrackData> M3uDecode(const QByteArray& bytes, const QString& listFolder) {
    return M3uDecodeLines(DecodeListLines(bytes), listFolder);
}
