#pragma once

#include "lorvane/file/replay_gain.h"
#include "playlist/track_data.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TEngineUnit;
class TThreadWakeup;
class TLorvaneBinding;
class TOpenThread;

// Options of the settings store the worker reads.
struct TOpenOptions {
    bool ReadFromTeg = true;    // take the display name from the tags
    bool VKReadFromTeg = false; // ... for VK entries too
    bool VKLogin = false;       // VK interaction on
    bool TranslateName = false; // the track title becomes the user's VK status
    bool OutText = false;       // lyrics in the running string
};

// What the worker asks of the player. Hooks marked "interface" run on interfaceObject's thread (the
// thread that builds the worker) while the worker waits; the others run on the worker. Any hook may
// be empty.
struct TOpenHooks {
    QObject* interfaceObject = nullptr; // null: "interface" hooks run on the worker (tests)
    std::function<void()> repaintList;  // interface
    // worker: with the watchdog paused, log in when needed and renew the followed list's VK links;
    // returns once renewed, or early once cancelled() (the open ended meanwhile).
    std::function<void(const std::function<bool()>& cancelled)> renewVkLinks;
    std::function<bool()> isLoggedIn;                     // worker
    std::function<void(const TTrackData&)> setVkStatus;   // worker; keeps the old status for the exit
    std::function<QStringList(const QString&)> getLyrics; // worker: lyrics_id to lines
    std::function<void(TOpenThread*)> completion;         // interface: the completion step
    // worker: the entry's ReplayGain values (none without the hook)
    std::function<lorvane::ReplayGainValues(const TTrackData&)> replayGain;
};

// Opens one playlist entry as the current channel without blocking the windows, fills in the entry's
// missing figures and hands over to the completion step. One at a time: the player finishes the last
// worker before it starts the next.
//
// Two ways to end one early. Finish() (a new open replaces this one): the worker stops at its next
// step, skips the completion step and is waited for. Abandon() (the open watchdog fired and ran the
// completion step itself): from then on nothing the worker does has any effect - it opens no
// channel, writes no figure and calls no hook.
class TOpenThread : public QThread {
public:
    TOpenThread(TEngineUnit& engine, TLorvaneBinding* lorvane, TOpenOptions options, TOpenHooks hooks);
    ~TOpenThread() override; // Finish()

    PTrackData Item = nullptr;
    bool pause = false;
    int Startpos = 0; // percent of the track
    // Opens the entry ahead, to follow the current channel without a gap, instead of replacing it.
    // The VK status and the lyrics wait for the switch.
    bool Prepare = false;
    std::atomic<bool> OpOk{false};
    std::atomic<bool> EndOpen{false};
    // Running string text; empty = the entry's name. Safe from any thread.
    QString Rstr() const;

    void Abandon();
    bool Abandoned() const { return abandoned_; }
    // Asks the worker to end, then waits for it. Interface hooks it has not started yet are dropped,
    // so the interface thread may call this without deadlock.
    void Finish();

protected:
    void run() override;

private:
    bool Cancelled() const { return abandoned_ || ended_; }
    // Runs fn on the interface thread and waits; false when it was dropped because the worker ended.
    bool OnInterface(const std::function<void()>& fn);
    void RunInterfaceCall(); // interface thread
    void OpenCueEntry();
    void OpenVkEntry();
    void OpenPlainEntry();
    void SetRunningText(const QString& text);
    lorvane::ReplayGainValues GainValues() const;

    TEngineUnit& engine_;
    TLorvaneBinding* lorvane_;
    const TOpenOptions options_;
    const TOpenHooks hooks_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> cancelOpen_{false}; // handed to the engine unit's opens
    mutable std::mutex textMutex_;
    QString rstr_;
    // The one call waiting for the interface thread, handed over under callMutex_ and announced
    // through the wakeup (never inside Qt's queue, where race checkers cannot follow it).
    std::mutex callMutex_;
    std::condition_variable callDone_;
    std::function<void()> pendingCall_; // taken by the interface thread when it starts the call
    bool callFinished_ = true;
    std::unique_ptr<TThreadWakeup> interfaceWakeup_;
};
