#pragma once

#include "playback/player_status.h"
#include "playlist/track_data.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class TPlayListModel;

// What the playback controller needs from the engine unit. The real implementation forwards to
// the engine unit's Engine* calls; tests use a fake.
class PlaybackEngine {
public:
    virtual ~PlaybackEngine() = default;
    virtual void Play() = 0;
    virtual void Pause(bool pause) = 0;
    virtual void Stop(bool freeChannel) = 0;
    virtual void Seek(int seconds) = 0;
    virtual int Position() = 0; // seconds
    virtual int Length() = 0;   // seconds
    virtual bool AtEnd() = 0;
    // notice runs on an engine thread when the current channel has played to its end; an empty one
    // ends the notices, and none runs once the call has returned. False when the engine cannot tell.
    virtual bool SetEndNotice(std::function<void()> notice) = 0;
    // The end of the current channel comes as a notice (a CUE track inside one file ends only by its
    // position, which AtEnd reads).
    virtual bool EndNotified() = 0;
    virtual int BitRate() = 0; // kbit/s
    virtual qint64 FileSize() = 0;
    virtual qint64 Loaded() = 0;
    virtual void SetVolume(int value, bool outputVolume) = 0;
};

// The list the player follows (CurList): the playlist window's list, or another window's list
// when playback was started there.
class FollowedList {
public:
    virtual ~FollowedList() = default;
    virtual int Count() const = 0;
    virtual int PlayedIndex() const = 0;
    virtual void SetPlayedIndex(int index) = 0;
    virtual PTrackData Item(int index) const = 0;
    // The list's model, for work on the whole list (renewing its VK links).
    virtual TPlayListModel* ListModel() = 0;
    // Selects the entry and lets the list's window refresh its favourite toggle.
    virtual void Select(int index) = 0;
    // Plays the selected entry as a double click on the list does.
    virtual void PlaySelected() = 0;
    virtual void DeleteSelected() = 0;
    // The list window's "add files" dialog.
    virtual void AddFilesDialog() = 0;
    // A random entry among count that makes every rang-th pick a favourite.
    virtual int RandomIncBest(int count, int rang) = 0;
    virtual void Repaint() = 0;
};

// What an open worker reports when it ends (or when the watchdog gives up on it).
struct OpenResult {
    bool OpOk = false;
    QString Rstr; // running string text; empty = the entry's name
    QString Name; // the entry's name after the open (tags may have renamed it)
};

// Runs the track-opening worker. Start must not be called while a worker runs; Finish waits for
// the running worker (if any) and discards its result; Abandon gives up on a worker that takes too
// long and returns what it had set so far.
class TrackOpener {
public:
    virtual ~TrackOpener() = default;
    virtual void Start(PTrackData item, int startPos, bool pause) = 0;
    virtual void Finish() = 0;
    virtual OpenResult Abandon() = 0;
};

// Opens the entry that follows the current one ahead of its end, on a worker of its own, and queues
// it behind the current channel so that it follows without a gap.
class TrackPreparer {
public:
    virtual ~TrackPreparer() = default;
    // ready(ok) comes on the interface thread when a prepare ends; switched comes from an engine
    // thread when the prepared channel has become the current one by itself.
    virtual void SetNotices(std::function<void(bool ok)> ready, std::function<void()> switched) = 0;
    // Starts opening item ahead; a prepare under way ends first and the channel it made is dropped.
    virtual void Prepare(PTrackData item) = 0;
    // Ends a prepare under way and frees the prepared channel. False when that channel has already
    // taken over (the switched notice is on its way).
    virtual bool Drop() = 0;
    // The prepared channel becomes current now, for an end the engine does not see (a CUE track inside
    // a file). False without one.
    virtual bool StartPrepared() = 0;
    // After a switch: frees what it left behind.
    virtual void Switched() = 0;
};

// The main window's side of the controller: every call only changes what is shown.
class PlayerView {
public:
    virtual ~PlayerView() = default;
    // Play button face and tray image for a status.
    virtual void ShowStatus(TplayerStatus status) = 0;
    virtual void ShowRunString(const QString& text) = 0;
    virtual void ShowBitRate(const QString& text) = 0;
    virtual void ShowTimeLabels(const QString& label1, const QString& label3) = 0;
    virtual void ShowPositionBar(int position, int progress, bool enabled) = 0;
    virtual void ShowVolume(int volume) = 0;
    virtual void ShowCountDown(bool countDown) = 0;
};
