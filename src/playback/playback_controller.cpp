/*
 * Runs the player's playback from button presses, keys, timers and engine notices, and keeps the
 * status, position bar, time labels and gapless hand-over in step with one another. An open goes
 * from Open2Play to the opener worker under a watchdog and returns in OpenCompleted, which sets up
 * the track. From then on Tick and Step refresh the view and catch ends the engine does not
 * report. End and switch notices are posted from the engine thread tagged with trackSerial_ and
 * dropped on the interface thread when the serial has moved on. SchedulePrepare times PrepareNext
 * kPrepareLeadMs before the end, and ShowSwitch makes the view follow once the prepared channel is
 * heard.
 */
#include "playback/playback_controller.h"
#include "core/name_helpers.h"

#include "core/product_name.h"
#include "playback/time_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The run string DoStop shows; built once, when the program starts.
const QString kIdleTitle = ProductName();

// Nearest integer with halves to the even neighbour.
int RoundEven(double value) {
    // std::nearbyint follows the current floating-point rounding mode, by default to nearest with
    // ties to even: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// Rates below 1000 are shown whole; larger ones are divided by 1000 to one decimal, so 320 gives
// "320 kbps" and 1411 gives "1.4 mbps".
QString BitRateText(int rate) {
    if (rate < 1000)
        return QString::number(rate) + QStringLiteral(" kbps");
    return QString::number(rate / 1000.0, 'f', 1) + QStringLiteral(" mbps");
}

} // namespace

PlaybackController::PlaybackController(PlaybackEngine& engine, TrackOpener& opener, PlayerView& view,
                                       QObject* parent)
    : QObject(parent), engine_(engine), opener_(opener), view_(view),
      engineNotices_([this](TEngineNoticeQueue::Kind kind, quint64 serial) {
          // Both kinds of notice come through the one queue; every kind other than End is taken as
          // a switch.
          if (kind == TEngineNoticeQueue::Kind::End)
              EndNoticed(serial);
          else
              SwitchNoticed(serial);
      }) {
    // Started at once because RefreshAt, ScheduleRefresh and phase_ all measure time as
    // clock_.elapsed().
    clock_.start();
    refreshTimer_.setSingleShot(true);
    // A coarse timer may fire 5% early: before the second has turned.
    refreshTimer_.setTimerType(Qt::PreciseTimer);
    connect(&refreshTimer_, &QTimer::timeout, this, &PlaybackController::Tick);
    // If no completion arrives within kOpenWatchdogMs, OpenWatchdogFired abandons the worker and
    // completes the open itself.
    openWatchdog_.setInterval(kOpenWatchdogMs);
    openWatchdog_.setSingleShot(true);
    connect(&openWatchdog_, &QTimer::timeout, this, &PlaybackController::OpenWatchdogFired);
    prepareTimer_.setSingleShot(true);
    connect(&prepareTimer_, &QTimer::timeout, this, &PlaybackController::PrepareNext);
    // The serial is read when the notice fires, on the engine thread: a notice that reaches us after
    // the track was stopped or replaced carries an old one.
    engine_.SetEndNotice([this] {
        engineNotices_.Post(TEngineNoticeQueue::Kind::End, trackSerial_.load(std::memory_order_acquire));
    });
}

// Clears the callbacks that capture this, so neither the engine nor the preparer calls into a
// destroyed controller.
PlaybackController::~PlaybackController() {
    engine_.SetEndNotice({});
    if (preparer_)
        preparer_->SetNotices({}, {});
}

// The old preparer's notices are cleared before the new one is set, so only one preparer reports
// here. Null turns gapless changes off.
void PlaybackController::SetPreparer(TrackPreparer* preparer) {
    if (preparer_)
        preparer_->SetNotices({}, {});
    preparer_ = preparer;
    if (!preparer_)
        return;
    // As with the end notice, the serial is read on the engine thread when the switch happens.
    preparer_->SetNotices([this](bool ok) { PrepareReady(ok); },
                          [this] {
                              engineNotices_.Post(TEngineNoticeQueue::Kind::Switch,
                                                  trackSerial_.load(std::memory_order_acquire));
                          });
}

// The random and repeat-all flags come from the list window's sources when those are set, and from
// the stored toggles otherwise. The result is compared with Prepared::order to tell whether a
// choice made ahead still holds.
PlaybackController::Order PlaybackController::CurrentOrder() const {
    return Order{repeatOne_, randomSource_ ? randomSource_() : random_,
                 repeatAllSource_ ? repeatAllSource_() : repeatAll_, randIncBest_, top2down_};
}

// sender true wraps past either end to 0; sender false returns nothing there, so the end of the
// list stops playback. With 5 entries and played index 4, the candidate is 5: a press opens 0, a
// track end opens nothing.
std::optional<int> PlaybackController::NextIndex(bool sender) const {
    if (!list_ || list_->Count() == 0)
        return std::nullopt;
    int index = list_->PlayedIndex() + 1;
    if (index >= list_->Count() || index < 0) {
        if (!sender)
            return std::nullopt;
        index = 0;
    }
    return index;
}

// A played index of 0 gives -1, which wraps to the last entry only on a press. An index left
// beyond a list that shrank is clamped: 3 entries and played index 7 give 2.
std::optional<int> PlaybackController::PreviousIndex(bool sender) const {
    if (!list_ || list_->Count() == 0)
        return std::nullopt;
    int index = list_->PlayedIndex() - 1;
    if (index < 0) {
        if (!sender)
            return std::nullopt;
        index = list_->Count() - 1;
    } else if (index >= list_->Count()) {
        index = list_->Count() - 1;
    }
    return index;
}

// repeatOne comes before random, and random before direction. With top2down off, the entry that
// follows is the one above.
PlaybackController::NextChoice PlaybackController::ChooseNext() const {
    if (!list_ || list_->Count() == 0)
        return {};
    const Order order = CurrentOrder();
    if (order.repeatOne)
        return {NextChoice::Index, list_->PlayedIndex()};
    if (order.random)
        return {NextChoice::Random, -1};
    // Repeat-all presses next as the next button does (wrapping); else the end of the list stops.
    const bool sender = order.repeatAll;
    const std::optional<int> index = order.top2down ? NextIndex(sender) : PreviousIndex(sender);
    return index ? NextChoice{NextChoice::Index, *index} : NextChoice{};
}

// Needs a non-empty list, because count - 1 is the upper bound; both callers have checked Count()
// first. Without randIncBest the draw is uniform over 0..count-1.
int PlaybackController::DrawRandom() {
    const int count = list_->Count();
    if (randIncBest_)
        return list_->RandomIncBest(count, 10);
    std::uniform_int_distribution<int> pick(0, count - 1);
    return pick(random_engine_);
}

// Matches by pointer identity, so another entry for the same file does not count. Returns -1 when
// there is no list, the item is null, or it is not found.
int PlaybackController::IndexOf(const PTrackData& item) const {
    if (!list_ || !item)
        return -1;
    for (int i = 0; i < list_->Count(); ++i)
        if (list_->Item(i).get() == item.get())
            return i;
    return -1;
}

// Restarted on every call. The delay is the time left minus the lead: a 200 s track at 150 s gives
// 50000 - 5000 = 45000 ms. At 198 s the delay would be negative and is clamped to 0, so the timer
// fires at once.
void PlaybackController::SchedulePrepare() {
    prepareTimer_.stop();
    if (!preparer_ || next_.item || status_ != TplayerStatus::Play || wait_ || trlen_ <= 0 || !barEnabled_)
        return;
    const qint64 left = static_cast<qint64>(trlen_ - engine_.Position()) * 1000 - kPrepareLeadMs;
    prepareTimer_.start(static_cast<int>(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max())));
}

void PlaybackController::PrepareNext() {
    // Checked again because the state may have changed while the timer ran; nothing is prepared
    // while an open is in progress.
    if (!preparer_ || next_.item || status_ != TplayerStatus::Play || !barEnabled_ || openRunning_)
        return;
    const NextChoice choice = ChooseNext();
    if (choice.kind == NextChoice::None)
        return;
    // A random pick is drawn here and fixed in next_, so the end plays exactly what was prepared.
    const int index = choice.kind == NextChoice::Random ? DrawRandom() : choice.index;
    PTrackData item = list_->Item(index);
    // Streams are opened when they are due: a server holds no connection open for us.
    if (!item || item->VKFlag || IsLink(item->filename))
        return;
    // next_ is filled before Prepare, so a PrepareReady that comes during Prepare still finds the
    // item.
    next_ = Prepared{item, CurrentOrder(), false};
    preparer_->Prepare(std::move(item));
}

void PlaybackController::PrepareReady(bool ok) {
    // The item was dropped meanwhile, so a late report has nothing to update.
    if (!next_.item)
        return;
    if (ok)
        next_.ready = true;
    else
        next_ = {}; // the end opens it the usual way and reports what fails
}

bool PlaybackController::DropPrepared() {
    prepareTimer_.stop();
    // Nothing to drop counts as success. A false return keeps next_ so that the switch notice on
    // its way still finds it.
    if (!next_.item || !preparer_)
        return true;
    if (!preparer_->Drop())
        return false;
    next_ = {};
    return true;
}

void PlaybackController::NextEntryMayHaveChanged() {
    if (!next_.item || !list_)
        return;
    const Order order = CurrentOrder();
    bool holds = order == next_.order;
    // In random mode any entry still in the list is a valid draw. In the other modes a fresh
    // ChooseNext must name the same item.
    if (holds && order.random && !order.repeatOne) {
        holds = IndexOf(next_.item) >= 0;
    } else if (holds) {
        const NextChoice choice = ChooseNext();
        holds = choice.kind == NextChoice::Index && list_->Item(choice.index).get() == next_.item.get();
    }
    // When the drop fails, the prepared channel is already playing, and its switch notice will
    // redo the view.
    if (!holds && DropPrepared())
        SchedulePrepare();
}

void PlaybackController::SwitchNoticed(quint64 serial) {
    // A notice from a stopped or replaced channel carries an older serial and is dropped.
    if (serial != trackSerial_.load(std::memory_order_acquire) || !next_.item)
        return;
    ShowSwitch();
}

void PlaybackController::ShowSwitch() {
    // Follows OpenCompleted's success path, but seeks nothing and calls no Play, because the
    // engine is already playing this channel.
    const PTrackData item = std::move(next_.item);
    next_ = {};
    preparer_->Switched();
    endHeld_ = false;
    const int index = IndexOf(item);
    if (list_ && index >= 0)
        list_->SetPlayedIndex(index);
    if (onOpened_)
        onOpened_();
    view_.ShowBitRate(BitRateText(engine_.BitRate()));
    trlen_ = engine_.Length();
    view_.ShowRunString(item->Name);
    ResetLabelCache();
    // Any end notice already posted for the previous channel now carries a stale serial.
    NewTrackSerial();
    phase_.Reset();
    barEnabled_ = true;
    runPlay_ = true;
    wait_ = false;
    barPos_ = 0;
    barProgress_ = 0;
    SetStatus(TplayerStatus::Play);
    ShowBar();
    RefreshSoon();
    emit TrackStarted();
    if (onSwitched_)
        onSwitched_(item);
    if (list_) {
        if (index >= 0)
            list_->Select(index);
        list_->Repaint();
    }
    // Starts timing the preparation of the entry after this one.
    SchedulePrepare();
}

void PlaybackController::SetStatus(TplayerStatus status) {
    // The view is always updated; the signal is sent only when the status really changed.
    const bool changed = status != status_;
    status_ = status;
    view_.ShowStatus(status);
    if (changed)
        emit StatusChanged(status);
}

void PlaybackController::ShowBar() {
    view_.ShowPositionBar(barPos_, barProgress_, barEnabled_);
}

void PlaybackController::ResetLabelCache() {
    // -1 marks the shown figures as unknown, so the next Step with the display shown writes the
    // labels again.
    shownSeconds_ = -1;
    shownLength_ = -1;
}

void PlaybackController::SetTimeCountDown(bool on) {
    timeCountDown_ = on;
    view_.ShowCountDown(on);
    RefreshSoon();
}

// For a 180 s track at 45 s the result is 25. While the player waits for a download, the bar is
// held or nothing is open, the last stored figure is returned instead.
int PlaybackController::TrPos() const {
    // With the display hidden nothing refreshes the figure, so it is read when asked for.
    if (barEnabled_ && !wait_ && !barHeld_ && trlen_ > 0)
        return RoundEven(engine_.Position() * 100.0 / trlen_);
    return trPos_;
}

void PlaybackController::SetDisplayShown(bool shown) {
    if (shown == shown_)
        return;
    // Shown again, the label cache is cleared and barStale_ set so that even unchanged figures are
    // redrawn. Hidden, ScheduleRefresh drops the wakes only a visible display needs.
    shown_ = shown;
    if (shown) {
        ResetLabelCache();
        barStale_ = true;
        RefreshSoon();
    } else {
        ScheduleRefresh();
    }
}

void PlaybackController::RefreshSoon() {
    // A wake at the current time gives a zero delay, which is the next turn of the event loop.
    if (barEnabled_ && !barHeld_)
        RefreshAt(clock_.elapsed(), clock_.elapsed());
}

// wake is an absolute clock_ time. The delay is clamped into int range because QTimer takes
// milliseconds as int.
void PlaybackController::RefreshAt(qint64 wake, qint64 now) {
    // Timing the same wake again would only re-register the timer.
    if (refreshTimer_.isActive() && std::abs(refreshWake_ - wake) <= 1)
        return;
    refreshWake_ = wake;
    refreshTimer_.start(static_cast<int>(std::clamp<qint64>(wake - now, 0, std::numeric_limits<int>::max())));
}

void PlaybackController::ScheduleRefresh() {
    if (!barEnabled_ || barHeld_) {
        refreshTimer_.stop();
        return;
    }
    const bool playing = status_ == TplayerStatus::Play && !wait_;
    // Without a notice the end is a position reached, which only changes as the seconds turn.
    const bool followSeconds = playing && (shown_ || !engine_.EndNotified());
    const bool followDownload =
        trlen_ > 0 && (barProgress_ < 100 || wait_) && (shown_ || status_ == TplayerStatus::Play);
    if (!followSeconds && !followDownload) {
        refreshTimer_.stop();
        return;
    }
    const qint64 now = clock_.elapsed();
    qint64 wake = std::numeric_limits<qint64>::max();
    // The earliest wake wins. With now 10000, a second turning at 10420 and a download poll at
    // 10250, the timer aims at 10250.
    if (followSeconds)
        wake = phase_.NextWake(now, lastSecond_);
    if (followDownload)
        wake = std::min(wake, now + kDownloadPollMs);
    // The channel ends somewhere in its last second, not as a second turns.
    if (playing && !engine_.EndNotified() && trlen_ > 0 && lastSecond_ >= trlen_ - 1)
        wake = std::min(wake, now + kEndPollMs);
    RefreshAt(wake, now);
}

void PlaybackController::EndNoticed(quint64 serial) {
    // The notice is dropped when it is stale, when nothing is open, or when an open is running.
    if (serial != trackSerial_.load(std::memory_order_acquire) || !barEnabled_ || openRunning_)
        return;
    // While the bar is held the user may still pick a point to go back to.
    if (barHeld_) {
        endHeld_ = true;
        return;
    }
    EndOfTrack();
}

void PlaybackController::DoStop() {
    // The serial moves first, so an end notice posted while the stop runs is dropped.
    NewTrackSerial();
    DropPrepared();
    // DropPrepared may refuse because the prepared channel took over; next_ is cleared either way.
    next_ = {}; // one that took over is stopped with the rest below
    endHeld_ = false;
    SetStatus(TplayerStatus::Stop);
    view_.ShowRunString(kIdleTitle);
    view_.ShowBitRate(QStringLiteral("n/a kbps"));
    view_.ShowTimeLabels(QStringLiteral("[00:00]"), QStringLiteral("[00:00 / 00:00]"));
    ResetLabelCache();
    refreshTimer_.stop();
    barEnabled_ = false;
    barPos_ = 0;
    barProgress_ = 0;
    ShowBar();
    engine_.Stop(false);
    // A takeover the stop met reports itself; it is stale now.
    NewTrackSerial();
    runPlay_ = false;
    wait_ = false;
}

void PlaybackController::Open2Play(PTrackData item, int startPos, bool pause) {
    if (!item)
        return;
    // Finish waits for the previous worker, so its completion can no longer reach OpenCompleted.
    if (openRunning_) {
        // The previous worker finishes first; its result is dropped.
        opener_.Finish();
        openRunning_ = false;
    }
    DoStop();
    view_.ShowRunString(QStringLiteral("Загрузка..."));
    // Kept for OpenCompleted, because the result it receives carries none of these.
    pendingStartPos_ = startPos;
    pendingPause_ = pause;
    pendingName_ = item->Name;
    openRunning_ = true;
    openWatchdog_.start();
    opener_.Start(item, startPos, pause);
}

void PlaybackController::OpenCompleted(const OpenResult& result) {
    // A completion that comes after a stop or a newer open finds openRunning_ false and does
    // nothing.
    if (!openRunning_)
        return;
    openRunning_ = false;
    openWatchdog_.stop();
    if (result.OpOk) {
        if (onOpened_)
            onOpened_();
        view_.ShowBitRate(BitRateText(engine_.BitRate()));
        trlen_ = engine_.Length();
        const QString name = result.Name.isEmpty() ? pendingName_ : result.Name;
        // A running-string text from the worker wins; otherwise the worker's name, and failing
        // that the name saved at the start.
        view_.ShowRunString(result.Rstr.isEmpty() ? name : result.Rstr);
        ResetLabelCache();
        NewTrackSerial();
        phase_.Reset();
        barEnabled_ = true;
        runPlay_ = true;
        SetStatus(TplayerStatus::Play);
        // The start position is in percent and goes through PositionBarRelease, which turns it
        // into seconds and seeks.
        if (pendingStartPos_ != 0) {
            barPos_ = pendingStartPos_;
            PositionBarRelease(pendingStartPos_);
        }
        ShowBar();
        // The status is already Play here, so the press half does nothing and the release half
        // pauses the engine.
        if (pendingPause_)
            FullPlayPress();
        else
            engine_.Play();
        RefreshSoon();
        emit TrackStarted();
        SchedulePrepare();
    } else {
        DoStop();
    }
    if (list_)
        list_->Repaint();
}

void PlaybackController::ResumeOpenWatchdog() {
    // Restarts the full kOpenWatchdogMs, not the time that was left.
    if (openRunning_)
        openWatchdog_.start();
}

void PlaybackController::OpenWatchdogFired() {
    if (!openRunning_)
        return;
    // Abandon's result is completed here as if the worker had finished.
    OpenCompleted(opener_.Abandon());
}

void PlaybackController::OpenEntry(int index) {
    if (!list_)
        return;
    // The played index is set before the open so that the next choice counts from this entry.
    list_->SetPlayedIndex(index);
    Open2Play(list_->Item(index), 0, false);
    list_->Select(index);
}

void PlaybackController::PlayButtonPress() {
    noPause_ = false;
    if (!list_)
        return;
    const int count = list_->Count();
    // An index left past the end of a list that shrank restarts at 0.
    if (list_->PlayedIndex() > count - 1)
        list_->SetPlayedIndex(0);
    if (status_ == TplayerStatus::Stop && count > 0) {
        if (list_->PlayedIndex() < 0)
            list_->SetPlayedIndex(0);
        list_->Select(list_->PlayedIndex());
        list_->PlaySelected();
        // The entry has just been started, so the release that follows must not pause it.
        noPause_ = true;
    }
}

void PlaybackController::PlayButtonRelease() {
    if (noPause_)
        return;
    if (status_ == TplayerStatus::Stop) {
        // Stopped with an empty list, the add-files dialog opens, and playback starts only if
        // files were added.
        if (list_ && list_->Count() == 0) {
            list_->AddFilesDialog();
            if (list_->Count() > 0)
                list_->PlaySelected();
        }
        return;
    }
    // Any status other than Play and Stop resumes. The prepare timer counts wall time, so it is
    // stopped while paused and timed again on resume.
    if (status_ == TplayerStatus::Play) {
        engine_.Pause(true);
        SetStatus(TplayerStatus::Pause);
        prepareTimer_.stop();
    } else {
        engine_.Pause(false);
        SetStatus(TplayerStatus::Play);
        phase_.Reset();
        SchedulePrepare();
    }
    // Paused, one last refresh stops the timer; resumed, it starts it again.
    RefreshSoon();
}

void PlaybackController::FullPlayPress() {
    PlayButtonPress();
    PlayButtonRelease();
}

void PlaybackController::NextHandler(bool sender) {
    if (const std::optional<int> index = NextIndex(sender))
        OpenEntry(*index);
}

void PlaybackController::PreviousHandler(bool sender) {
    if (const std::optional<int> index = PreviousIndex(sender))
        OpenEntry(*index);
}

void PlaybackController::PressNext(bool sender) {
    // With top2down off, the entry that follows is the one above, so the handlers swap.
    if (top2down_)
        NextHandler(sender);
    else
        PreviousHandler(sender);
}

void PlaybackController::PressPrevious(bool sender) {
    if (top2down_)
        PreviousHandler(sender);
    else
        NextHandler(sender);
}

void PlaybackController::PositionBarPress() {
    // Stops the refresh so that Step does not move the bar under the drag.
    barHeld_ = true;
    refreshTimer_.stop();
}

void PlaybackController::PositionBarRelease(int position) {
    barHeld_ = false;
    barPos_ = qBound(0, position, 100);
    // A bar at 50 on a 185 s track gives 92.5, which rounds to 92 s.
    const int seconds = RoundEven(barPos_ * static_cast<double>(trlen_) / 100.0);
    // A seek changes when the track ends, so anything prepared is dropped and timed again from the
    // new position.
    DropPrepared();
    engine_.Seek(seconds);
    SchedulePrepare();
    phase_.Reset();
    RefreshSoon();
    ShowBar();
    emit Seeked(seconds);
    // The track ended under a held bar: it ends now unless the release chose a point before the end.
    if (endHeld_) {
        endHeld_ = false;
        if (engine_.AtEnd())
            EndOfTrack();
    }
}

void PlaybackController::SeekTo(int seconds) {
    if (!barEnabled_ || trlen_ <= 0)
        return;
    // 92 s of 185 s puts the bar at 49.7, which rounds to 50.
    seconds = qBound(0, seconds, trlen_);
    DropPrepared();
    engine_.Seek(seconds);
    SchedulePrepare();
    barPos_ = RoundEven(seconds * 100.0 / trlen_);
    ShowBar();
    phase_.Reset();
    RefreshSoon();
    emit Seeked(seconds);
}

void PlaybackController::SetVolume(int volume) {
    volume_ = qBound(0, volume, 100);
    engine_.SetVolume(volume_, outputVolume_);
    view_.ShowVolume(volume_);
    emit VolumeChanged(volume_);
}

void PlaybackController::SetOutputVolume(bool on) {
    outputVolume_ = on;
    // Applies the current volume again under the new setting.
    SetVolume(volume_);
}

void PlaybackController::Tick() {
    if (!barEnabled_)
        return;
    // A false result means EndOfTrack ran. Timing a refresh for the track that just stopped is
    // skipped; a new open times its own.
    if (Step())
        ScheduleRefresh();
}

// False when the track ended (the next one may be opening).
bool PlaybackController::Step() {
    // The position is read once, so the labels, the bar and the end check use the same second.
    const int elapsed = engine_.Position();
    lastSecond_ = elapsed;
    if (status_ == TplayerStatus::Play && !wait_)
        phase_.Observe(clock_.elapsed(), elapsed);
    // In count-down mode the label shows the seconds remaining.
    const int shown = timeCountDown_ ? trlen_ - elapsed : elapsed;
    if (shown_ && (shown != shownSeconds_ || trlen_ != shownLength_ || timeCountDown_ != shownCountDown_)) {
        shownSeconds_ = shown;
        shownLength_ = trlen_;
        shownCountDown_ = timeCountDown_;
        const TimeLabelTexts texts = MakeTimeLabels(elapsed, trlen_, timeCountDown_);
        view_.ShowTimeLabels(texts.Label1, texts.Label3);
    }
    if (trlen_ > 0) {
        bool barChanged = false;
        if (barProgress_ < 100) {
            const qint64 size = engine_.FileSize();
            // A stream of unknown size has nothing to wait for.
            const int progress =
                size > 0 ? RoundEven(engine_.Loaded() * 100.0 / static_cast<double>(size)) : 100;
            if (progress != barProgress_) {
                barProgress_ = qBound(0, progress, 100);
                barChanged = true;
            }
        }
        const auto showBar = [this, &barChanged] {
            if (!barChanged && !barStale_)
                return;
            // barStale_ stays set while hidden, so the bar is drawn when the display is shown
            // again.
            barStale_ = !shown_;
            if (shown_)
                ShowBar();
        };
        // The bar points past what has downloaded, for example 60 against 40, so playback pauses
        // and waits. A bar at 0 or 1 never waits.
        if (barPos_ > barProgress_ && barPos_ > 1) {
            wait_ = true;
            trPos_ = barPos_;
            engine_.Pause(true);
            showBar();
            return true;
        }
        // Once the download passes the bar, for example 61 against 60, the engine resumes and
        // seeks to the bar's point.
        if (barPos_ < barProgress_ && wait_ && status_ == TplayerStatus::Play) {
            engine_.Pause(false);
            engine_.Seek(RoundEven(barPos_ * static_cast<double>(trlen_) / 100.0));
            wait_ = false;
            phase_.Reset();
            showBar();
            return true;
        }
        trPos_ = RoundEven(elapsed * 100.0 / trlen_);
        if (!wait_ && barPos_ != trPos_) {
            barPos_ = trPos_;
            barChanged = true;
        }
        showBar();
    }
    // This end check is what ends a track for an engine that gives no end notice.
    if (!engine_.EndNotified() && engine_.AtEnd()) {
        EndOfTrack();
        return false;
    }
    return true;
}

void PlaybackController::EndOfTrack() {
    // An end the engine does not see itself (a CUE track inside its file) switches here.
    if (next_.ready && preparer_ && preparer_->StartPrepared()) {
        ShowSwitch();
        return;
    }
    DoStop();
    if (!list_ || list_->Count() == 0)
        return;
    const Order order = CurrentOrder();
    if (order.repeatOne) {
        Open2Play(list_->Item(list_->PlayedIndex()), 0, false);
    } else if (order.random) {
        const int index = DrawRandom();
        list_->SetPlayedIndex(index);
        Open2Play(list_->Item(index), 0, false);
    } else if (order.repeatAll) {
        // Repeat-all wraps like a button press; without it the end of the list stops.
        PressNext(true);
    } else {
        PressNext(false);
    }
    if (list_->PlayedIndex() >= 0)
        list_->Select(list_->PlayedIndex());
}

bool PlaybackController::KeyDown(int key, Qt::KeyboardModifiers modifiers, bool fromFollowedList) {
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // The flag is set only when Ctrl is the sole modifier and the key is not Ctrl itself; any
    // later key release other than Ctrl clears it.
    if (relevant == Qt::ControlModifier && key != Qt::Key_Control)
        ctrlPress_ = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (fromFollowedList) {
            if (list_)
                list_->PlaySelected();
            return true;
        }
        if (status_ == TplayerStatus::Stop) {
            view_.ShowStatus(TplayerStatus::Stop);
            FullPlayPress();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (status_ != TplayerStatus::Stop) {
            FullPlayPress();
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Ctrl with an arrow moves the bar one percent through the same press and release as a
        // drag, so download waits and held ends apply. Without Ctrl, the arrows act as the next
        // and previous buttons and wrap.
        const int step = key == Qt::Key_Left ? -1 : 1;
        if (ctrlPress_) {
            // A disabled bar takes no presses: nothing is open to seek in.
            if (barEnabled_) {
                PositionBarPress();
                PositionBarRelease(barPos_ + step);
            }
        } else if (step < 0) {
            PressPrevious(true);
        } else {
            PressNext(true);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrlPress_) {
            // Steps the volume by one; SetVolume keeps it within 0..100.
            SetVolume(volume_ + (key == Qt::Key_Up ? 1 : -1));
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (fromFollowedList) {
            if (list_)
                list_->DeleteSelected();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PlaybackController::KeyUp(int key) {
    if (key != Qt::Key_Control)
        ctrlPress_ = false;
}
