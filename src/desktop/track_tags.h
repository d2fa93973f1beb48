#pragma once

#include <QByteArray>
#include <QString>

// What MPRIS shows of a local file beyond its list name: album, album artist, track number and the
// front cover embedded in its tags, read with the tag library's readers.
struct TrackTags {
    QString album;
    QString albumArtist;
    int trackNumber = 0; // 0 when the tags give none
    QByteArray cover;    // the image bytes, empty when the file has no picture
    QString coverMimeType;
};

// Empty tags for a stream, a missing file or a format without tags; never throws.
TrackTags ReadTrackTags(const QString& path);
