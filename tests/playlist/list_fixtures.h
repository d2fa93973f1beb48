/*
 * Builds plain MP3 tracks and filled lists for the playlist tests, and wraps the support file
 * reads and writes under test names.
 */
#pragma once

#include "playlist/track_data.h"
#include "playlist/track_list_model.h"
#include "support/file_io.h"
#include "support/qt_print.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// An empty file argument means /music/<name>.mp3, so tracks made by name alone get a distinct path
// for each name.
inline std::unique_ptr<TTrackData> MakeTrack(const QString& name, const QString& file = QString()) {
    auto track = std::make_unique<TTrackData>();
    track->Name = name;
    track->OrigName = name;
    track->filename = file.isEmpty() ? QStringLiteral("/music/") + name + QStringLiteral(".mp3") : file;
    track->Format = QStringLiteral("MP3");
    return track;
}

// A list of tracks named "t0", "t1", ...
inline void FillList(TPlayListModel& list, int count) {
    for (int i = 0; i < count; ++i)
        list.AddItem_(MakeTrack(QStringLiteral("t%1").arg(i)));
}

inline QByteArray ReadBytes(const QString& path) {
    return ReadAll(path);
}
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    WriteAll(path, bytes);
}
