#pragma once

#include <QString>

// The CUE track now open in the engine unit.
struct TCueStruct {
    QString File_;        // the audio file of the sheet
    qint32 Length = 0;    // track length in seconds
    double Index01 = 0;   // track start in the file, whole seconds
    bool OneFile = false; // all tracks of the sheet live in that one file
};

// The figures of a track.
struct TBaseInfo {
    QString Name;
    qint32 BitRate = 0;    // kbit/s
    qint32 SampleRate = 0; // Hz
    qint32 Time = 0;       // seconds
};

// Tags and figures of a track, for the VK track information window.
struct TExtTag {
    QString title;
    QString artist;
    QString album;
    QString year;
    QString genre;
    QString comment;
    qint32 BitRate = 0;
    qint32 SampleRate = 0;
    qint32 Time = 0;
};
