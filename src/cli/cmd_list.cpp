/*
 * Implements list-info and list-convert, which both read a list through LoadList into a fresh
 * TPlayListModel. list-info prints the header and every track as indented JSON. list-convert
 * checks the output suffix first, then writes the list back out with VNPL_Save in the chosen
 * format.
 */
#include "cli/commands.h"

#include "playlist/track_list_model.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject HeaderJson(const TvnPlayList& h) {
    return QJsonObject{{"Name", h.Name},   {"Artist", h.Artist}, {"Year", h.Year},    {"Label_", h.Label_},
                       {"Album", h.Album}, {"Genre", h.Genre},   {"Tracks", h.Tracks}};
}

QJsonObject TrackJson(const TTrackData& t) {
    return QJsonObject{{"Name", t.Name},         {"filename", t.filename},       {"OrigName", t.OrigName},
                       {"time", t.time},         {"Format", t.Format},           {"BitRate", t.BitRate},
                       {"Freq", t.Freq},         {"InBest", t.InBest},           {"InfoUpdt", t.InfoUpdt},
                       {"VKFlag", t.VKFlag},     {"CUEFlag", t.CUEFlag},         {"aid", t.aid},
                       {"owner_id", t.owner_id}, {"Uploader_id", t.Uploader_id}, {"lyrics_id", t.lyrics_id},
                       {"Index01", t.Index01},   {"Index00", t.Index00},         {"OneFile", t.OneFile}};
}

// Reads any list the player opens (.vnpl, M3U, CUE) as a new list. An empty result with a message
// when the file cannot be read; complete is false when a CUE sheet broke off at a bad start stamp.
bool LoadList(const QString& path, TPlayListModel& list, bool& complete, QString& error) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("cannot read '%1'").arg(path);
        return false;
    }
    // complete is reset here, since only the CUE branch can set it to false. The suffix match
    // ignores case, so "x.CUE" counts as CUE.
    complete = true;
    if (info.suffix().compare(QStringLiteral("cue"), Qt::CaseInsensitive) == 0)
        complete = list.CUE_Load(path, true);
    else
        list.VNPL_Load(path, true);
    return true;
}

} // namespace

int CmdListInfo(const QStringList& args) {
    if (args.size() != 1)
        return CliFail(QStringLiteral("usage: list-info FILE"));
    TPlayListModel list;
    bool complete = true;
    QString error;
    if (!LoadList(args[0], list, complete, error))
        return CliFail(error);
    QJsonArray tracks;
    for (int i = 0; i < list.Count(); ++i)
        tracks.append(TrackJson(*list.GetItem_(i)));
    const QJsonObject root{{"header", HeaderJson(list.ListHeader())}, {"tracks", tracks}};
    CliPrint(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    // The JSON is printed even for a broken CUE sheet, holding the tracks read so far, and the
    // command still fails after it.
    if (!complete)
        return CliFail(QStringLiteral("'%1': a start stamp is broken; only the tracks before it are listed")
                           .arg(args[0]));
    return 0;
}

int CmdListConvert(const QStringList& args) {
    if (args.size() != 2)
        return CliFail(QStringLiteral("usage: list-convert IN OUT (OUT: .vnpl or .m3u)"));
    const QString out = args[1];
    // The suffix is lowered, so "OUT.M3U" counts as M3U. An unknown suffix fails before the input
    // is read.
    const QString extension = QFileInfo(out).suffix().toLower();
    TPlayListFormat format;
    if (extension == u"vnpl")
        format = TPlayListFormat::VNPL;
    else if (extension == u"m3u")
        format = TPlayListFormat::M3U;
    else
        return CliFail(QStringLiteral("'%1': the output must end in .vnpl or .m3u").arg(out));

    TPlayListModel list;
    bool complete = true;
    QString error;
    if (!LoadList(args[0], list, complete, error))
        return CliFail(error);
    // Unlike list-info, a broken CUE sheet stops the conversion, so no partial list is written.
    if (!complete)
        return CliFail(QStringLiteral("'%1': a start stamp is broken; nothing written").arg(args[0]));
    // The player refuses this too: an M3U entry cannot say where a CUE track starts in its file.
    if (format == TPlayListFormat::M3U && list.HasCUE())
        return CliFail(QStringLiteral("'%1' holds CUE tracks, which an M3U list cannot keep").arg(args[0]));
    // The header read from the input is written back along with the tracks.
    if (!list.VNPL_Save(out, list.ListHeader(), format))
        return CliFail(QStringLiteral("cannot write '%1'").arg(out));
    return 0;
}
