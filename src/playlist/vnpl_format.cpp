/*
 * Reads and writes the .vnpl list: a header line of key=value pairs separated by '*' inside
 * braces, a "Tracklist{" line, and one "<File=...*...>" line per track, each with CRLF line ends.
 * Writing replaces separators in names with '_' and line breaks with spaces, and percent-codes
 * paths that hold separators, marking such lines with PathCode=1. Reading takes the keys in the
 * writer's order, each value running up to the first end mark left in the line; ListLine does this
 * like TakeListKey but without reshifting the line for each key. VNPL_Load sends .cue files to
 * CUE_Load, and otherwise reads VNPL or falls back to M3U.
 */
#include "playlist/vnpl_format.h"

#include "core/atomic_file.h"
#include "playlist/list_text.h"
#include "playlist/m3u_format.h"
#include "playlist/track_list_model.h"

#include <QFileInfo>

namespace {

// Only an exact "1" is true; "0", an empty value or any other text is false.
bool ListFlag(QStringView text) {
    return text == u"1";
}

QChar FlagChar(bool flag) {
    return flag ? u'1' : u'0';
}

// A missing or non-numeric value gives 0, the "not read yet" value of the track fields.
qint32 ListNumber(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// TakeListKey over one line without moving the rest of the line for every key. The line read so far
// is text[0, gapStart) + text[gapEnd, end): a key taken right where the gap ends (the writer's own
// order) only widens the gap. Anything else first closes the gap and then works like TakeListKey.
class ListLine {
public:
    explicit ListLine(QString line) : text(std::move(line)) {}

    // The value of key; valid until the next call.
    QStringView TakeView(QStringView key) {
        // When a gap is open and the key is not the next text after it, the gap is closed first,
        // so the search runs over contiguous text.
        if (gapStart != gapEnd && !KeyStartsRest(key))
            CloseGap();
        const QStringView all(text);
        const qsizetype from = gapEnd; // with an open gap the key stands right here
        const qsizetype start = gapStart == gapEnd ? AsciiIndexOf(all, key) : from;
        if (start < 0)
            return {};
        const qsizetype end = EndMark(all);
        const qsizetype valueStart = start + key.size();
        // When the first end mark lies before the value, the result is empty and nothing is
        // consumed, as in TakeListKey.
        if (end < valueStart)
            return {};
        const QStringView value = all.mid(valueStart, end - valueStart);
        // Example on "<File=a*Name=b>": File= gives "a" and the gap [1,8); Name= is then found at
        // 8, its '>' at 14 gives "b", and the gap widens to [1,15).
        if (gapStart == gapEnd)
            gapStart = start;
        gapEnd = end + 1;
        return value;
    }

    QString Take(QStringView key) { return TakeView(key).toString(); }

private:
    // True when key's first occurrence in the line read so far is right after the gap.
    bool KeyStartsRest(QStringView key) const {
        // TakeListKey takes the key's first occurrence in the joined text, so a match that starts
        // before the gap, or straddles it, must win over the one after the gap.
        const QStringView all(text);
        const QStringView rest = all.sliced(gapEnd);
        if (rest.size() < key.size() || AsciiIndexOf(rest.first(key.size()), key) != 0)
            return false;
        // Nor may the key start earlier: inside the part before the gap or across it.
        const QStringView before = all.first(gapStart);
        // This checks matches that begin in the last key.size() - 1 characters before the gap and
        // end after it.
        for (qsizetype i = std::max<qsizetype>(0, gapStart - key.size() + 1); i < gapStart; ++i) {
            const QStringView head = before.sliced(i);
            if (AsciiEquals(head, key.first(head.size())) &&
                AsciiEquals(rest.first(key.size() - head.size()), key.sliced(head.size())))
                return false;
        }
        if (gapStart >= key.size() && AsciiIndexOf(before, key) >= 0)
            return false;
        return true;
    }

    // The end mark in text coordinates; with an open gap a mark before it counts as "before the key".
    qsizetype EndMark(QStringView all) const {
        // The marks are tried in the order '*', '}', '>': the first '*' anywhere wins, even one
        // after a '}'. With a gap open, a mark in the part before the gap gives an end below the
        // value start, so the take comes back empty, as TakeListKey would.
        for (char16_t mark : {u'*', u'}', u'>'}) {
            qsizetype at = all.first(gapStart).indexOf(QChar(mark));
            if (gapStart == gapEnd)
                at = all.indexOf(QChar(mark));
            else if (at < 0)
                at = all.indexOf(QChar(mark), gapEnd);
            if (at >= 0)
                return at;
        }
        return -1;
    }

    void CloseGap() {
        // After this the text is exactly what TakeListKey would have left.
        text.remove(gapStart, gapEnd - gapStart);
        gapEnd = gapStart;
    }

    QString text;
    qsizetype gapStart = 0;
    qsizetype gapEnd = 0;
};

// What a path may not hold as it stands: the separators would end its value early and a line break
// would cut the track line in two.
bool PathNeedsCode(const QString& path) {
    for (const QChar c : path) {
        switch (c.unicode()) {
        case u'*':
        case u'<':
        case u'>':
        case u'{':
        case u'}':
        case u'\r':
        case u'\n':
            return true;
        default:
            break;
        }
    }
    return false;
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

// '%' is coded too, but only when the path needs coding at all: "a*b%c" becomes "a%2Ab%25c". A
// path with nothing to code is written as it stands, with no PathCode flag, so a literal "%41" in
// it is never decoded.
QString EncodeListPath(const QString& path) {
    if (!PathNeedsCode(path))
        return path;
    QString out;
    out.reserve(path.size() + 16);
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (u == u'%' || u == u'*' || u == u'<' || u == u'>' || u == u'{' || u == u'}' || u == u'\r' ||
            u == u'\n')
            out += QStringLiteral("%%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// Only a '%' followed by two hex digits is decoded: "a%2Ab%25c" gives "a*b%c", while a trailing
// "100%" stays as it is.
QString DecodeListPath(QStringView coded) {
    QString out;
    out.reserve(coded.size());
    for (qsizetype i = 0; i < coded.size(); ++i) {
        if (coded[i] == u'%' && i + 2 < coded.size() && HexValue(coded[i + 1]) >= 0 &&
            HexValue(coded[i + 2]) >= 0) {
            out += QChar(static_cast<char16_t>(HexValue(coded[i + 1]) * 16 + HexValue(coded[i + 2])));
            i += 2;
        } else {
            out += coded[i];
        }
    }
    return out;
}

// This is lossy: a name "A*B" is saved and read back as "A_B".
QString SanitizeListValue(QString value) {
    for (QChar& c : value) {
        if (c == u'*' || c == u'<' || c == u'>' || c == u'{' || c == u'}')
            c = u'_';
        else if (c == u'\r' || c == u'\n') // a line break would cut the entry in two
            c = u' ';
    }
    return value;
}

// The value runs from after the key to the first '*' in the whole line, else the first '}', else
// the first '>'. Key, value and mark are then cut out: on "Name=x*Artist=y}", Name= gives "x" and
// leaves "Artist=y}".
QString TakeListKey(QString& line, QStringView key) {
    const qsizetype start = AsciiIndexOf(line, key);
    if (start < 0)
        return {};
    qsizetype end = line.indexOf(u'*');
    if (end < 0)
        end = line.indexOf(u'}');
    if (end < 0)
        end = line.indexOf(u'>');
    const qsizetype valueStart = start + key.size();
    if (end < valueStart)
        return {};
    QString value = line.mid(valueStart, end - valueStart);
    line.remove(start, end - start + 1);
    return value;
}

QString VnplHeaderLine(const TvnPlayList& header) {
    return QStringLiteral("VnPlayListHeader{Name=") + SanitizeListValue(header.Name) +
           QStringLiteral("*Artist=") + SanitizeListValue(header.Artist) + QStringLiteral("*Year=") +
           SanitizeListValue(header.Year) + QStringLiteral("*Label=") + SanitizeListValue(header.Label_) +
           QStringLiteral("*Album=") + SanitizeListValue(header.Album) + QStringLiteral("*Genre=") +
           SanitizeListValue(header.Genre) + QStringLiteral("*Tracks=") + header.Tracks + u'}';
}

QString VnplTrackLine(const TTrackData& t) {
    QString line;
    // Name is counted twice, presumably to leave room for the longer OrigName.
    line.reserve(160 + t.filename.size() + 2 * t.Name.size());
    // The key order below is the order ParseListItem takes them in, so each ListLine take starts
    // right at the gap. The VK and CUE fields are written only when their flag is set, and they
    // are read back only then.
    const bool coded = PathNeedsCode(t.filename);
    line += QStringLiteral("<File=") + (coded ? EncodeListPath(t.filename) : t.filename);
    line += QStringLiteral("*Name=") + SanitizeListValue(t.Name);
    line += QStringLiteral("*OrgName=") + SanitizeListValue(t.OrigName);
    line += QStringLiteral("*Time=") + QString::number(t.time);
    line += QStringLiteral("*Format=") + t.Format;
    line += QStringLiteral("*BitRate=") + QString::number(t.BitRate);
    line += QStringLiteral("*Freq=") + QString::number(t.Freq);
    line += QStringLiteral("*BestFlag=") + FlagChar(t.InBest);
    line += QStringLiteral("*UpdateFlag=") + FlagChar(t.InfoUpdt);
    if (t.VKFlag) {
        line += QStringLiteral("*VKFlag=1*aid=") + t.aid + QStringLiteral("*owner_id=") + t.owner_id +
                QStringLiteral("*Uploader_id=") + t.Uploader_id + QStringLiteral("*lyrics_id=") + t.lyrics_id;
    } else {
        line += QStringLiteral("*VKFlag=0");
    }
    if (t.CUEFlag) {
        line += QStringLiteral("*CUEFlag=1*OneFile=") + FlagChar(t.OneFile) + QStringLiteral("*Index01=") +
                t.Index01 + QStringLiteral("*Index00=") + t.Index00;
    } else {
        line += QStringLiteral("*CUEFlag=0");
    }
    if (coded)
        line += QStringLiteral("*PathCode=1");
    line += u'>';
    return line;
}

TTrackData ParseListItem(QString text) {
    ListLine line(std::move(text));
    TTrackData t;
    t.filename = line.Take(u"File=");
    // "Name=" also occurs inside "OrgName="; taking it before OrgName= finds the real Name key,
    // because the writer puts it first.
    t.Name = line.Take(u"Name=");
    t.OrigName = line.Take(u"OrgName=");
    t.time = ListNumber(line.TakeView(u"Time="));
    t.Format = line.Take(u"Format=");
    t.BitRate = ListNumber(line.TakeView(u"BitRate="));
    t.Freq = ListNumber(line.TakeView(u"Freq="));
    t.InBest = ListFlag(line.TakeView(u"BestFlag="));
    t.InfoUpdt = ListFlag(line.TakeView(u"UpdateFlag="));
    t.VKFlag = ListFlag(line.TakeView(u"VKFlag="));
    if (t.VKFlag) {
        t.aid = line.Take(u"aid=");
        t.owner_id = line.Take(u"owner_id=");
        t.Uploader_id = line.Take(u"Uploader_id=");
        t.lyrics_id = line.Take(u"lyrics_id=");
    }
    t.CUEFlag = ListFlag(line.TakeView(u"CUEFlag="));
    if (t.CUEFlag) {
        t.OneFile = ListFlag(line.TakeView(u"OneFile="));
        t.Index01 = line.Take(u"Index01=");
        t.Index00 = line.Take(u"Index00=");
    }
    // PathCode is written last, so the path can only be decoded once every key has been taken.
    if (ListFlag(line.TakeView(u"PathCode=")))
        t.filename = DecodeListPath(t.filename);
    return t;
}

TvnPlayList ParseVnplHeader(QString line) {
    TvnPlayList header;
    // Missing or empty values keep the defaults; an empty "Year=", for example, keeps the current
    // year.
    TPlayListModel::FillHeader(header);
    QString* fields[] = {&header.Name,  &header.Artist, &header.Year,  &header.Label_,
                         &header.Album, &header.Genre,  &header.Tracks};
    const char16_t* keys[] = {u"Name=", u"Artist=", u"Year=", u"Label=", u"Album=", u"Genre=", u"Tracks="};
    for (size_t i = 0; i < std::size(keys); ++i) {
        QString value = TakeListKey(line, keys[i]);
        if (!value.isEmpty())
            *fields[i] = std::move(value);
    }
    return header;
}

TvnPlayList VnplHeaderFromLines(const QStringList& lines) {
    for (const QString& line : lines) {
        // The header is the first line containing "vnplaylistheader", ignoring case; without one,
        // the last line is parsed instead.
        if (AsciiContains(line, u"vnplaylistheader"))
            return ParseVnplHeader(line);
    }
    return ParseVnplHeader(lines.isEmpty() ? QString() : lines.last());
}

VnplDocument VnplDecodeLines(const QStringList& lines) {
    VnplDocument doc;
    qsizetype marker = 0;
    // Lines before the first line containing "tracklist" are skipped. Without such a line,
    // hasTrackList stays false and no tracks are returned.
    while (marker < lines.size() && !AsciiContains(lines[marker], u"tracklist"))
        ++marker;
    if (marker == lines.size())
        return doc;
    doc.hasTrackList = true;
    doc.header = VnplHeaderFromLines(lines);
    doc.tracks.reserve(static_cast<size_t>(lines.size() - marker));
    for (qsizetype i = marker + 1; i < lines.size(); ++i) {
        // After the marker, only lines containing "file" become tracks, so the closing "}" and
        // blank lines are passed over.
        if (AsciiContains(lines[i], u"file"))
            doc.tracks.push_back(ParseListItem(lines[i]));
    }
    return doc;
}

VnplDocument VnplDecode(const QByteArray& bytes) {
    return VnplDecodeLines(DecodeListLines(bytes));
}

QByteArray VnplEncode(const TvnPlayList& header, const TPlayListModel& list) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = VnplHeaderLine(header) + crlf + QStringLiteral("Tracklist{") + crlf;
    // No event loop runs here: a list that changed half-way through would be written half old.
    for (int i = 0; i < list.Count(); ++i)
        text += VnplTrackLine(*list.GetItem_(i)) + crlf;
    text += u'}' + crlf;
    return text.toUtf8();
}

TvnPlayList VNPL_GetHeader(const QString& path) {
    if (const auto bytes = ReadListFile(path))
        return VnplHeaderFromLines(DecodeListLines(*bytes));
    TvnPlayList header;
    TPlayListModel::FillHeader(header);
    return header;
}

bool TPlayListModel::VNPL_Save(const QString& filename, const TvnPlayList& header,
                               TPlayListFormat format) const {
    const QByteArray bytes = format == TPlayListFormat::VNPL ? VnplEncode(header, *this) : M3uEncode(*this);
    return WriteFileAtomically(filename, bytes);
}

bool TPlayListModel::VNPL_Load(const QString& filename, bool New) {
    const QString extension = QFileInfo(filename).suffix().toLower();
    if (extension == u"cue")
        return CUE_Load(filename, New);
    // With New, the list is emptied before the file is read, so a file that cannot be read still
    // leaves the list empty.
    if (New) {
        FPlayed = -1;
        Clear();
    }
    const auto bytes = ReadListFile(filename);
    if (!bytes)
        return false;
    const QStringList lines = DecodeListLines(*bytes);
    VnplDocument doc = VnplDecodeLines(lines);
    std::vector<TTrackData> tracks;
    // A file with a Tracklist line is read as VNPL whatever its extension. Otherwise only .m3u and
    // .m3u8 are read as M3U, and any other file still returns true with no tracks added.
    if (doc.hasTrackList) {
        // The file's header replaces the list's header even when New is false.
        SetListHeader(doc.header);
        tracks = std::move(doc.tracks);
    } else if (extension == u"m3u" || extension == u"m3u8") {
        tracks = M3uDecodeLines(lines, ListFolder(filename));
    }
    for (TTrackData& track : tracks) {
        // Yielding before each add keeps the interface responsive during a long load; each add
        // also raises the change hook.
        Yield();
        AddItem_(std::make_unique<TTrackData>(std::move(track)));
    }
    return true;
}
