/*
 * Opens one playlist item on a worker thread. run picks the CUE, stream or plain path. That path
 * has the engine unit open the item, or prepare it as the next channel when Prepare is set. The
 * figures it reads then go back into the item on the interface thread. Every write to Item goes
 * through OnInterface, which queues one function for the interface thread and waits for it to
 * finish; without an interface object it runs the function on the worker. cancelOpen_ is the abort
 * flag handed to the engine. Once Cancelled() is true, the remaining steps are skipped and EndOpen
 * and OpOk stay false.
 */
#include "playback/open_thread.h"

#include "core/name_helpers.h"
#include "core/thread_wakeup.h"
#include "playback/engine_unit.h"
#include "playback/track_info.h"
#include "playlist/cue_sheet.h"
#include "playlist/opened_figures.h"

#include <chrono>

TOpenThread::TOpenThread(TEngineUnit& engine, TLorvaneBinding* lorvane, TOpenOptions options,
                         TOpenHooks hooks)
    : engine_(engine), lorvane_(lorvane), options_(options), hooks_(std::move(hooks)) {
    // The wakeup runs RunInterfaceCall on the thread that built this object, which must be the
    // interface object's thread.
    if (hooks_.interfaceObject) {
        Q_ASSERT(hooks_.interfaceObject->thread() == QThread::currentThread());
        interfaceWakeup_ = std::make_unique<TThreadWakeup>([this] { RunInterfaceCall(); });
    }
}

TOpenThread::~TOpenThread() {
    // Joins the worker before the members it uses go away.
    Finish();
}

QString TOpenThread::Rstr() const {
    std::lock_guard lock(textMutex_);
    return rstr_;
}

void TOpenThread::SetRunningText(const QString& text) {
    std::lock_guard lock(textMutex_);
    rstr_ = text;
}

void TOpenThread::Abandon() {
    // Flags only, no wait: the worker sees the cancel at its next check, and the engine's abort
    // cuts a slow open short.
    abandoned_ = true;
    cancelOpen_ = true;
}

void TOpenThread::Finish() {
    ended_ = true;
    cancelOpen_ = true;
    wait();
}

bool TOpenThread::OnInterface(const std::function<void()>& fn) {
    if (!fn || Cancelled())
        return false;
    if (!interfaceWakeup_) {
        fn();
        return true;
    }
    // pendingCall_ holds one call at a time. The worker polls every 10 ms until RunInterfaceCall
    // marks it done.
    std::unique_lock lock(callMutex_);
    pendingCall_ = fn;
    callFinished_ = false;
    lock.unlock();
    interfaceWakeup_->Wake();
    lock.lock();
    while (!callFinished_) {
        if (pendingCall_ && Cancelled()) {
            // Not started, and the interface thread may be waiting for this worker: never wait then.
            pendingCall_ = nullptr;
            callFinished_ = true;
            return false;
        }
        // The timed wait lets a cancel that arrives while the call is still queued be seen without
        // a notify.
        callDone_.wait_for(lock, std::chrono::milliseconds(10));
    }
    // Also true when RunInterfaceCall took the call but skipped it because of a late cancel.
    return true;
}

void TOpenThread::RunInterfaceCall() {
    std::function<void()> call;
    {
        std::lock_guard lock(callMutex_);
        // Clearing pendingCall_ under the lock tells the worker the call has started, so it no
        // longer drops it on cancel.
        call = std::move(pendingCall_);
        pendingCall_ = nullptr;
    }
    if (!call)
        return; // dropped by its worker, or a wake folded into an earlier one
    if (!Cancelled())
        call();
    // Set even when the call was skipped, so the waiting worker always gets out.
    std::lock_guard lock(callMutex_);
    callFinished_ = true;
    callDone_.notify_all();
}

lorvane::ReplayGainValues TOpenThread::GainValues() const {
    // Read here, off the interface thread: the values sit in the file's tags.
    return hooks_.replayGain && !IsLink(Item->filename) ? hooks_.replayGain(*Item)
                                                        : lorvane::ReplayGainValues{};
}

void TOpenThread::run() {
    // Reset first, so a run that returns early reports an unfinished, failed open.
    EndOpen = false;
    OpOk = false;
    if (!Item)
        return;
    // A missing hook is skipped: OnInterface returns false for an empty function.
    OnInterface(hooks_.repaintList);
    if (Item->CUEFlag)
        OpenCueEntry();
    else if (Item->VKFlag && !Prepare) // a stream is not opened ahead
        OpenVkEntry();
    else
        OpenPlainEntry();
    if (Cancelled())
        return;

    SetRunningText(QString());
    if (!Prepare && hooks_.isLoggedIn && hooks_.isLoggedIn()) {
        if (options_.TranslateName && options_.VKLogin && hooks_.setVkStatus)
            hooks_.setVkStatus(*Item);
        if (Item->VKFlag && options_.OutText && options_.VKLogin && hooks_.getLyrics) {
            const QStringList lines = hooks_.getLyrics(Item->lyrics_id);
            // Lines {"a", "b"} give "Name [ a b]".
            if (lines.isEmpty()) {
                SetRunningText(Item->Name);
            } else {
                QString joined;
                for (const QString& line : lines)
                    joined += QStringLiteral(" ") + line;
                SetRunningText(Item->Name + QStringLiteral(" [") + joined + QStringLiteral("]"));
            }
        }
    }
    if (Cancelled())
        return;
    // Set only after every step has run, right before the completion hook.
    EndOpen = true;
    OnInterface([this] {
        if (hooks_.completion)
            hooks_.completion(this);
    });
}

void TOpenThread::OpenCueEntry() {
    const std::optional<qint64> startMs = CueTimeToMs(Item->Index01);
    if (!startMs)
        return; // a broken start stamp: the open fails
    // Halves round to even: 2500 ms gives 2 s, and 3500 ms gives 4 s.
    const int startSeconds = RoundHalfEven(static_cast<double>(*startMs) / 1000.0);
    qint32 time = Item->time;
    if (time == 0) {
        // The last track of a sheet: the rest of the file after its start.
        const TBaseInfo file = engine_.EngineFileInfo(Item->filename);
        // A 300 s file with a 240 s start gives 60 s.
        time = file.Time - startSeconds;
    }
    TCueStruct cue;
    cue.File_ = Item->filename;
    cue.Length = time;
    cue.Index01 = startSeconds;
    cue.OneFile = Item->OneFile;
    const lorvane::ReplayGainValues gain = GainValues();
    const bool ok = Prepare ? engine_.EnginePrepareCue(cue, &cancelOpen_, gain)
                            : engine_.EngineOpenCue(cue, &cancelOpen_, gain);
    // On cancel nothing is written back, not even OpOk.
    if (Cancelled())
        return;
    OpOk = ok;
    const bool fill = ok && Item->InfoUpdt;
    int length = time;
    int freq = 0;
    int rate = 0;
    if (fill && Prepare) {
        const TBaseInfo figures = engine_.EnginePreparedInfo(false, QString());
        // A track of a single-file sheet keeps the sheet's length rather than the channel's.
        length = Item->OneFile ? time : figures.Time;
        freq = figures.SampleRate;
        rate = figures.BitRate;
    } else if (fill) {
        length = Item->OneFile ? time : engine_.EngineLength();
        freq = engine_.EngineFrequency();
        rate = engine_.EngineBitRate();
    }
    // Item->time is written even after a failed open; the rate figures are written only with fill.
    OnInterface([&] {
        Item->time = length;
        if (fill) {
            Item->Freq = freq;
            Item->BitRate = rate;
            Item->InfoUpdt = false;
        }
    });
}

void TOpenThread::OpenVkEntry() {
    bool ok = engine_.EngineOpen(Item->filename, &cancelOpen_);
    // A failed stream open is retried once after renewVkLinks, which gets a cancel check to stop
    // early.
    if (!ok && options_.VKLogin && !Cancelled()) {
        if (hooks_.renewVkLinks)
            hooks_.renewVkLinks([this] { return Cancelled(); });
        ok = engine_.EngineOpen(Item->filename, &cancelOpen_);
    }
    if (Cancelled())
        return;
    OpOk = ok;
    if (!ok || !Item->InfoUpdt)
        return;
    const TBaseInfo info = engine_.EngineStreamInfo(true, Item->filename);
    // Tag names are taken only when both options are set.
    const bool takeName = options_.ReadFromTeg && options_.VKReadFromTeg;
    OnInterface([&] { StoreOpenedFigures(*Item, info, takeName); });
}

void TOpenThread::OpenPlainEntry() {
    const lorvane::ReplayGainValues gain = GainValues();
    const bool ok = Prepare ? engine_.EnginePrepare(Item->filename, &cancelOpen_, gain)
                            : engine_.EngineOpen(Item->filename, &cancelOpen_, gain);
    if (Cancelled())
        return;
    OpOk = ok;
    if (!ok || !Item->InfoUpdt)
        return;
    // Links take figures from the opened channel; files go through GetTrackInfo, which is told
    // whether this is a prepare.
    const TBaseInfo info = IsLink(Item->filename) ? engine_.EngineStreamInfo(true, Item->filename)
                                                  : GetTrackInfo(engine_, lorvane_, Item->filename, Prepare);
    const bool takeName = options_.ReadFromTeg;
    OnInterface([&] { StoreOpenedFigures(*Item, info, takeName); });
}
