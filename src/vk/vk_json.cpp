/*
 * Turns VK JSON answer objects into the player's track and user records. Every field is read
 * through kind-checked helpers, so a missing or mistyped field gives 0 or empty text instead of an
 * error. A track also gets a format and an uploader id parsed from its stream link. A user can get
 * a photo path in the cache folder: the file on disk is used first, and otherwise the supplied
 * callback fetches it.
 */
#include "vk/vk_json.h"

#include "core/name_helpers.h"

#include <QFileInfo>
#include <QJsonValue>

#include <limits>

namespace {

qint64 JsonInteger(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    // toInteger(0) also gives 0 for a fractional double, so 12.5 reads as 0, the same as a string
    // or an absent key.
    return value.isDouble() ? value.toInteger(0) : 0;
}

// A name taken from a link may only name a file inside the cache folder.
bool IsPlainFileName(const QString& name) {
    // Rejecting ".", "..", both slash kinds and NUL keeps folder + name inside the cache folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace

QString JsonText(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

QString JsonNumberText(const QJsonObject& object, const QString& key) {
    return QString::number(JsonInteger(object, key));
}

std::unique_ptr<TTrackData> TrackFromJSON(const QJsonObject& record) {
    auto track = std::make_unique<TTrackData>();
    track->VKFlag = true;
    track->CUEFlag = false;
    track->InBest = false;
    track->InfoUpdt = true;
    track->BitRate = 0;
    track->Freq = 0;
    // Artist and title are joined by "- " exactly: "A" and "B" give "A- B", and an absent artist
    // gives "- B".
    track->Name = JsonText(record, QStringLiteral("artist")) + QStringLiteral("- ") +
                  JsonText(record, QStringLiteral("title"));
    track->OrigName = track->Name;
    track->filename = JsonText(record, QStringLiteral("url"));
    const qint64 duration = JsonInteger(record, QStringLiteral("duration"));
    // Durations outside 1..INT32_MAX become 0, so a negative or huge value cannot wrap when
    // narrowed to qint32.
    track->time = duration > 0 && duration <= std::numeric_limits<qint32>::max() ? qint32(duration) : 0;
    track->Format = FormatFromUrl(track->filename);
    track->aid = JsonNumberText(record, QStringLiteral("aid"));
    track->owner_id = JsonNumberText(record, QStringLiteral("owner_id"));
    track->Uploader_id = UploaderFromUrl(track->filename);
    track->lyrics_id = JsonText(record, QStringLiteral("lyrics_id"));
    return track;
}

std::unique_ptr<TUser> UserFromJSON(const QJsonObject& object, bool withPhoto, const QString& cacheFolder,
                                    const TPhotoFetcher& fetch) {
    auto user = std::make_unique<TUser>();
    user->uid = JsonNumberText(object, QStringLiteral("uid"));
    user->Name =
        JsonText(object, QStringLiteral("first_name")) + u' ' + JsonText(object, QStringLiteral("last_name"));
    if (!withPhoto)
        return user;
    const QString link = JsonText(object, QStringLiteral("photo"));
    const QString name = ExtractDisplayName(link);
    // An empty link or a rejected name returns before the disk is checked or fetch is called, so
    // photo stays empty.
    if (link.isEmpty() || !IsPlainFileName(name))
        return user;
    QString folder = cacheFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + name;
    // A cached file is reused without a fetch. After a fetch reports success, the file is checked
    // again, so photo is set only when a file really exists.
    if (QFileInfo(path).isFile() || (fetch && fetch(link, path) && QFileInfo(path).isFile()))
        user->photo = path;
    return user;
}

QString UploaderFromUrl(const QString& url) {
    QString rest = url;
    qsizetype host = rest.indexOf(QLatin1String(".com"));
    if (host < 0)
        host = rest.indexOf(QLatin1String(".ru"));
    if (host >= 0)
        rest = rest.mid(host + 1);
    // With no slash, indexOf gives -1, so mid(0) keeps the whole rest.
    rest = rest.mid(rest.indexOf(u'/') + 1);
    const qsizetype u = rest.indexOf(u'u');
    if (u < 0)
        return QString();
    rest = rest.mid(u + 1);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? QString() : rest.left(slash);
}

QString FormatFromUrl(const QString& url) {
    QString path = url;
    const qsizetype query = path.indexOf(u'?');
    if (query >= 0)
        path.truncate(query);
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.indexOf(u'/', dot) >= 0)
        return QString();
    return path.mid(dot + 1).toUpper();
}
