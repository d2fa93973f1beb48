#include "fuzz_entry.h"
#include "vk/vk_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every object of a VK answer as the player maps it: as an audio record and as a user (no photo:
// the fetch is network, not parsing).
void MapObjects(const QJsonValue& value, int depth) {
    if (depth > 4)
        return;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            MapObjects(item, depth + 1);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const auto track = TrackFromJSON(object);
        (void)UserFromJSON(object, false, QString(), TPhotoFetcher());
        (void)JsonNumberText(object, QStringLiteral("count"));
        for (const QJsonValue& member : object)
            MapObjects(member, depth + 1);
    }
}

} // namespace

// A VK answer as the requests read it, and its text as a stream link.
VORNEL_FUZZ_ENTRY({
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject())
        MapObjects(doc.object().value(QLatin1String("response")), 0);
    else if (doc.isArray())
        MapObjects(doc.array(), 0);
    const QString link = QString::fromUtf8(bytes.left(2048));
    (void)UploaderFromUrl(link);
    (void)FormatFromUrl(link);
})
