#include "playlist/vnpl_format.h"

#include "core/atomic_file.h"
#include "playlist/list_text.h"
#include "playlist/m3u_format.h"
#include "playlist/track_list_model.h"

#include <QFileInfo>

namespace {

qint32 ListNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool ListFlag(const QString& text) { return text == u'1'; }

QChar FlagChar(bool flag) { return flag ? u'1' : u'0'; }

} // namespace

QString SanitizeListValue(QString value) {
    for (QChar& c : value) {
        if (c == u'*' || c == u'<' || c == u'>' || c == u'{' || c == u'}')
            c = u'_';
        else if (c == u'\r' || c == u'\n') // a line break would cut the entry in two
            c = u' ';
    }
    return value;
}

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
    line.reserve(160 + t.filename.size() + 2 * t.Name.size());
    line += QStringLiteral("<File=") + t.filename;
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
                t.Index01 + QStringLiteral("*Index00=") + t.Index00 + u'>';
    } else {
        line += QStringLiteral("*CUEFlag=0>");
    }
    return line;
}

TTrackData ParseListItem(QString line) {
    TTrackData t;
    t.filename = TakeListKey(line, u"File=");
    t.Name = TakeListKey(line, u"Name=");
    t.OrigName = TakeListKey(line, u"OrgName=");
    t.time = ListNumber(TakeListKey(line, u"Time="));
    t.Format = TakeListKey(line, u"Format=");
    t.BitRate = ListNumber(TakeListKey(line, u"BitRate="));
    t.Freq = ListNumber(TakeListKey(line, u"Freq="));
    t.InBest = ListFlag(TakeListKey(line, u"BestFlag="));
    t.InfoUpdt = ListFlag(TakeListKey(line, u"UpdateFlag="));
    t.VKFlag = ListFlag(TakeListKey(line, u"VKFlag="));
    if (t.VKFlag) {
        t.aid = TakeListKey(line, u"aid=");
        t.owner_id = TakeListKey(line, u"owner_id=");
        t.Uploader_id = TakeListKey(line, u"Uploader_id=");
        t.lyrics_id = TakeListKey(line, u"lyrics_id=");
    }
    t.CUEFlag = ListFlag(TakeListKey(line, u"CUEFlag="));
    if (t.CUEFlag) {
        t.OneFile = ListFlag(TakeListKey(line, u"OneFile="));
        t.Index01 = TakeListKey(line, u"Index01=");
        t.Index00 = TakeListKey(line, u"Index00=");
    }
    return t;
}

TvnPlayList ParseVnplHeader(QString line) {
    TvnPlayList header;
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
        if (AsciiContains(line, u"vnplaylistheader"))
            return ParseVnplHeader(line);
    }
    return ParseVnplHeader(lines.isEmpty() ? QString() : lines.last());
}

VnplDocument VnplDecodeLines(const QStringList& lines) {
    VnplDocument doc;
    qsizetype marker = 0;
    while (marker < lines.size() && !AsciiContains(lines[marker], u"tracklist"))
        ++marker;
    if (marker == lines.size())
        return doc;
    doc.hasTrackList = true;
    doc.header = VnplHeaderFromLines(lines);
    doc.tracks.reserve(static_cast<size_t>(lines.size() - marker));
    for (qsizetype i = marker + 1; i < lines.size(); ++i) {
        if (AsciiContains(lines[i], u"file"))
            doc.tracks.push_back(ParseListItem(lines[i]));
    }
    return doc;
}

VnplDocument VnplDecode(const QByteArray& bytes) { return VnplDecodeLines(DecodeListLines(bytes)); }

QByteArray VnplEncode(const TvnPlayList& header, const TPlayListModel& list) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = VnplHeaderLine(header) + crlf + QStringLiteral("Tracklist{") + crlf;
    for (int i = 0; i < list.Count(); ++i) {
        list.Yield();
        // The yield may have let the list shrink.
        if (const TTrackData* track = list.GetItem_(i))
            text += VnplTrackLine(*track) + crlf;
    }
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

bool TPlayListModel::VNPL_Save(const QString& filename, const TvnPlayList& header, TPlayListFormat format) const {
    const QByteArray bytes = format == TPlayListFormat::VNPL ? VnplEncode(header, *this) : M3uEncode(*this);
    return WriteFileAtomically(filename, bytes);
}

void TPlayListModel::VNPL_Load(const QString& filename, bool New) {
    const QString extension = QFileInfo(filename).suffix().toLower();
    if (extension == u"cue") {
        CUE_Load(filename, New);
        return;
    }
    if (New) {
        FPlayed = -1;
        Clear();
    }
    const auto bytes = ReadListFile(filename);
    if (!bytes)
        return;
    const QStringList lines = DecodeListLines(*bytes);
    VnplDocument doc = VnplDecodeLines(lines);
    std::vector<TTrackData> tracks;
    if (doc.hasTrackList) {
        SetListHeader(doc.header);
        tracks = std::move(doc.tracks);
    } else if (extension == u"m3u" || extension == u"m3u8") {
        tracks = M3uDecodeLines(lines, ListFolder(filename));
    }
    for (TTrackData& track : tracks) {
        Yield();
        AddItem_(std::make_unique<TTrackData>(std::move(track)));
    }
}
