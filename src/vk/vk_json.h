#pragma once

#include "playlist/track_data.h"
#include "vk/vk_user.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

// Fetches url into the file at path; true when the whole file was written.
using TPhotoFetcher = std::function<bool(const QString& url, const QString& path)>;

// A new VK track from one audio record of an answer. Absent fields, or fields of the wrong JSON kind,
// give 0 or empty text.
std::unique_ptr<TTrackData> TrackFromJSON(const QJsonObject& record);

// A new user from one user object. With photo, the photo is looked for in cacheFolder under the
// link's file name and fetched there when missing; photo stays empty when the link gives no plain
// file name or the fetch fails.
std::unique_ptr<TUser> UserFromJSON(const QJsonObject& object, bool withPhoto, const QString& cacheFolder,
                                    const TPhotoFetcher& fetch);

// The uploader id inside a stream link: the text between the "u" and the "/" of the first path
// segment after the host ("http://cs1.vk.com/u1234/audio/x.mp3" gives "1234"); empty when none.
QString UploaderFromUrl(const QString& url);

// The upper-case extension of a link's path ("MP3"), without its query; empty when it has none.
QString FormatFromUrl(const QString& url);

// A JSON string field, or empty text when absent or of another kind.
QString JsonText(const QJsonObject& object, const QString& key);
// A JSON integer field in decimal, or "0" when absent, fractional or of another kind.
QString JsonNumberText(const QJsonObject& object, const QString& key);
