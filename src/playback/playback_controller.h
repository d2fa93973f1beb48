#pragma once

#include "playback/engine_notice_queue.h"
#include "playback/playback_ports.h"
#include "playback/second_phase.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <random>

// The playback logic of the main window: status, play/pause/stop/next/previous, following the
// current channel, the position and volume bars, the time labels and the keyboard table. It owns no
// window; the main window forwards its controls' events here.
//
// Nothing polls the engine for the end of a track: the engine's end notice reaches the interface
// thread as a queued call. The display refresh wakes once per shown second, just after the engine's
// position turns, and not at all while the display is hidden; a stream still downloading is polled
// modestly for its progress. Paused or stopped, no timer runs.
//
// Gapless: a few seconds before the end the controller chooses the entry that follows (by the same
// rules as at the end) and has it opened ahead; the engine hands over to it at the last frame, and
// only then does everything shown change. A seek, a stop, another choice, or a change of what
// follows (list edits, play order) drops or redoes what was prepared.
class PlaybackController : public QObject {
    Q_OBJECT
public:
    static constexpr int kDownloadPollMs = 250;
    // Without an end notice, the last second of a track is watched this closely for the channel's end.
    static constexpr int kEndPollMs = 10;
    static constexpr int kOpenWatchdogMs = 30000;
    // How long before the end of a track the one that follows is opened.
    static constexpr int kPrepareLeadMs = 5000;

    PlaybackController(PlaybackEngine& engine, TrackOpener& opener, PlayerView& view,
                       QObject* parent = nullptr);
    ~PlaybackController() override;

    void SetFollowedList(FollowedList* list) { list_ = list, NextEntryMayHaveChanged(); }
    FollowedList* CurList() const { return list_; }
    // Run after every successful open, before playback starts (the equalizer re-sends its bands).
    void SetOnOpened(std::function<void()> hook) { onOpened_ = std::move(hook); }
    // Gapless track changes; without a preparer every track is opened at the end of the one before.
    void SetPreparer(TrackPreparer* preparer);
    // Run when an entry opened ahead starts being heard (the open worker's VK status step).
    void SetOnSwitched(std::function<void(PTrackData)> hook) { onSwitched_ = std::move(hook); }
    // The followed list or the play order may have changed: what was prepared is checked again.
    void NextEntryMayHaveChanged();
    bool PrepareDueActive() const { return prepareTimer_.isActive(); }
    PTrackData PreparedEntry() const { return next_.item; }
    bool PreparedReady() const { return next_.ready; }

    // Play order: toggles of the main and playlist windows and options.
    void SetRepeatOne(bool on) { repeatOne_ = on, NextEntryMayHaveChanged(); }
    void SetRandom(bool on) { random_ = on, NextEntryMayHaveChanged(); }
    void SetRepeatAll(bool on) { repeatAll_ = on, NextEntryMayHaveChanged(); }
    void SetRandIncBest(bool on) { randIncBest_ = on, NextEntryMayHaveChanged(); }
    void SetTop2Down(bool on) { top2down_ = on, NextEntryMayHaveChanged(); }
    // The random and repeat-all toggles live in the list's window; read at the end of each track.
    void SetOrderSource(std::function<bool()> random, std::function<bool()> repeatAll) {
        randomSource_ = std::move(random);
        repeatAllSource_ = std::move(repeatAll);
    }
    bool Top2Down() const { return top2down_; }
    bool RepeatOne() const { return repeatOne_; }

    TplayerStatus Status() const { return status_; }
    int Trlen() const { return trlen_; }
    // The position in percent, as saved at exit; read fresh from the engine while a track plays.
    int TrPos() const;
    void SetTrPos(int percent) { trPos_ = percent; }
    bool RunPlay() const { return runPlay_; }
    bool Wait() const { return wait_; }
    bool TimeCountDown() const { return timeCountDown_; }
    void SetTimeCountDown(bool on);
    // A display refresh or download poll is due.
    bool PlaybackTimerActive() const { return refreshTimer_.isActive(); }
    // Milliseconds until it, -1 when none is due.
    int RefreshDue() const { return refreshTimer_.remainingTime(); }
    // Whether anyone can see the time labels and the bar (the main window shown and not minimised).
    // Hidden, they are not refreshed; shown again, they are at once.
    void SetDisplayShown(bool shown);
    bool DisplayShown() const { return shown_; }
    bool OpenRunning() const { return openRunning_; }
    // Work the open waits for on the interface thread (a VK sign-in, renewing links) does not count
    // against it: the watchdog stops meanwhile and starts afresh afterwards.
    void PauseOpenWatchdog() { openWatchdog_.stop(); }
    void ResumeOpenWatchdog();
    bool OpenWatchdogActive() const { return openWatchdog_.isActive(); }

    // Starts opening an entry; the result arrives in OpenCompleted.
    void Open2Play(PTrackData item, int startPos, bool pause);
    // The worker's completion step, on the interface thread.
    void OpenCompleted(const OpenResult& result);
    void DoStop();

    // Buttons. sender = false means the end of a track called the handler.
    void PlayButtonPress();
    void PlayButtonRelease();
    void FullPlayPress();
    void StopButton() { DoStop(); }
    void PressNext(bool sender);     // the handler the next button has by the play order
    void PressPrevious(bool sender); // the handler the previous button has by the play order
    void NextHandler(bool sender);
    void PreviousHandler(bool sender);

    // Position bar (0..100) and its progress (downloaded share).
    int BarPosition() const { return barPos_; }
    int BarProgress() const { return barProgress_; }
    bool BarEnabled() const { return barEnabled_; }
    void PositionBarPress();
    void PositionBarRelease(int position);
    // Only moves the bar (a drag in progress).
    void PositionBarMove(int position) { barPos_ = position; }

    // Seeks to a second of the current track (media keys, MPRIS); nothing while nothing is open.
    void SeekTo(int seconds);
    int Elapsed() const { return barEnabled_ ? engine_.Position() : 0; }

    // Volume bar (0..100); outputVolume = option CangeSysVol.
    int Volume() const { return volume_; }
    void SetVolume(int volume);
    void SetOutputVolume(bool on);
    bool OutputVolume() const { return outputVolume_; }

    void ToggleTimeLabels() { SetTimeCountDown(!timeCountDown_); }

    // The keyboard table; fromFollowedList = the key came from the followed list's view.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers, bool fromFollowedList);
    void KeyUp(int key);
    bool CtrlPress() const { return ctrlPress_; }

    // One refresh: time labels, bar, download wait, and the end where the engine gives no notice;
    // then the next refresh is timed. Public so that tests step it by hand.
    void Tick();
    void OpenWatchdogFired();
    // The prepare timer's step: chooses the entry that follows and has it opened ahead.
    void PrepareNext();

signals:
    void StatusChanged(TplayerStatus status);
    void TrackStarted();
    void VolumeChanged(int volume);
    void Seeked(int seconds);

private:
    // The play order as it stands, to tell whether a choice made ahead still holds.
    struct Order {
        bool repeatOne, random, repeatAll, randIncBest, top2down;
        bool operator==(const Order&) const = default;
    };
    // What follows the current entry: an index (a random draw needs drawing), or nothing.
    struct NextChoice {
        enum Kind { None, Index, Random } kind = None;
        int index = -1;
    };
    struct Prepared {
        PTrackData item;
        Order order{};
        bool ready = false;
    };
    Order CurrentOrder() const;
    NextChoice ChooseNext() const;
    std::optional<int> NextIndex(bool sender) const;
    std::optional<int> PreviousIndex(bool sender) const;
    int DrawRandom();
    int IndexOf(const PTrackData& item) const;
    void SchedulePrepare();
    // False when the prepared channel has taken over already (its switch is on the way).
    bool DropPrepared();
    void PrepareReady(bool ok);
    void SwitchNoticed(quint64 serial);
    // The entry opened ahead is the one heard now: everything shown follows it.
    void ShowSwitch();
    void SetStatus(TplayerStatus status);
    void ShowBar();
    void EndOfTrack();
    void OpenEntry(int index);
    void ResetLabelCache();
    bool Step();
    // Times the next refresh from what needs one now; stops the timer when nothing does.
    void ScheduleRefresh();
    // A refresh on the next turn of the event loop (a state change to show).
    void RefreshSoon();
    void RefreshAt(qint64 wake, qint64 now);
    void EndNoticed(quint64 serial);
    // A new channel or none: end notices of the old one are stale from here on.
    void NewTrackSerial() { trackSerial_.fetch_add(1, std::memory_order_acq_rel); }

    PlaybackEngine& engine_;
    TrackOpener& opener_;
    PlayerView& view_;
    FollowedList* list_ = nullptr;
    std::function<void()> onOpened_;
    std::function<void(PTrackData)> onSwitched_;
    TrackPreparer* preparer_ = nullptr;
    QTimer prepareTimer_;
    Prepared next_;
    std::function<bool()> randomSource_;
    std::function<bool()> repeatAllSource_;

    QTimer refreshTimer_;
    QTimer openWatchdog_;
    QElapsedTimer clock_;
    SecondPhase phase_;
    qint64 refreshWake_ = 0; // clock_ time the running refresh timer aims at
    int lastSecond_ = 0;     // the position the last refresh read
    bool shown_ = true;
    bool barStale_ = false; // the bar moved while hidden
    std::atomic<quint64> trackSerial_{0};
    TEngineNoticeQueue engineNotices_;
    std::minstd_rand random_engine_{std::random_device{}()};

    TplayerStatus status_ = TplayerStatus::Stop;
    int trlen_ = 0;
    int trPos_ = 0;
    bool runPlay_ = false;
    bool wait_ = false;
    bool noPause_ = false;
    bool timeCountDown_ = false;
    bool ctrlPress_ = false;
    bool openRunning_ = false;
    int pendingStartPos_ = 0;
    bool pendingPause_ = false;
    QString pendingName_;

    bool repeatOne_ = false;
    bool random_ = false;
    bool repeatAll_ = false;
    bool randIncBest_ = true;
    bool top2down_ = true;

    int barPos_ = 0;
    int barProgress_ = 0;
    bool barEnabled_ = false;
    bool barHeld_ = false;
    bool endHeld_ = false; // the end notice came while the bar was held
    int volume_ = 50;
    bool outputVolume_ = false;

    // What the labels show now, so that a tick sets texts only when a figure changed.
    int shownSeconds_ = -1;
    int shownLength_ = -1;
    bool shownCountDown_ = false;
};
