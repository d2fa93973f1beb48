#pragma once

#include <QString>

#include <memory>

// One playlist track. Field order is fixed: the list file writes the fields in this order.
struct TTrackData {
    QString Name;          // shown in the list; may be replaced by the tag title on first open
    QString filename;      // full path of the audio file, or the stream link (any text with "://")
    QString OrigName;      // the name the track was created with
    qint32 time = 0;       // length in whole seconds, 0 until read
    QString Format;        // upper-case extension without the dot
    qint32 BitRate = 0;    // kbit/s, 0 until read
    qint32 Freq = 0;       // Hz, 0 until read
    bool InBest = false;   // favourite
    bool InfoUpdt = false; // figures still to be read from the stream on next open
    bool VKFlag = false;   // a VK audio record; filename is its stream link
    bool CUEFlag = false;  // one track of a CUE sheet
    QString aid;
    QString owner_id;
    QString Uploader_id;
    QString lyrics_id;
    QString Index01;      // CUE start mm:ss:ff as written in the sheet
    QString Index00;      // CUE pre-gap start or empty
    bool OneFile = false; // the CUE sheet keeps all tracks in one audio file
};
// Records are shared: a list holds its records, and whatever works on one across an event-loop turn
// (the open worker, a download, the tag filler, the VK window, MPRIS) holds it too, so deleting or
// replacing the list meanwhile never leaves that work with a freed record.
using PTrackData = std::shared_ptr<TTrackData>;

// The list header: an album-like description of the list.
struct TvnPlayList {
    QString Name;
    QString Artist;
    QString Year;
    QString Label_;
    QString Album;
    QString Genre;
    QString Tracks;
};

// A new record with every field of item copied: a record belongs to one list only, so a track moved
// from one list into another travels as a copy.
inline std::unique_ptr<TTrackData> CopyTrack(const TTrackData& item) {
    return std::make_unique<TTrackData>(item);
}
