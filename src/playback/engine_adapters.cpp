/*
 * Adapts the engine unit to the controller's playback and opening ports. EngineUnitPlayback
 * forwards each call straight to the unit. ThreadTrackOpener runs each open on a TOpenThread
 * worker and keeps at most one current open and one open ahead, handing their results to the
 * callbacks set through SetCompletion and SetNotices. A worker's completion reaches those
 * callbacks only while that worker is still the current one, so results of replaced or abandoned
 * workers are dropped. Workers given up through Abandon are kept until they end, and the
 * destructor waits for them.
 */
#include "playback/engine_adapters.h"

#include "playback/engine_unit.h"

void EngineUnitPlayback::Play() {
    unit_.EnginePlay();
}
void EngineUnitPlayback::Pause(bool pause) {
    unit_.EnginePause(pause);
}
void EngineUnitPlayback::Stop(bool freeChannel) {
    // freeChannel decides whether the unit takes the channel out for release or keeps it, rewound,
    // for another play.
    unit_.EngineStop(freeChannel ? TStopMode::FreeChannel : TStopMode::KeepChannel);
}
void EngineUnitPlayback::Seek(int seconds) {
    unit_.EngineSeek(seconds);
}
int EngineUnitPlayback::Position() {
    return unit_.EnginePosition();
}
int EngineUnitPlayback::Length() {
    return unit_.EngineLength();
}
bool EngineUnitPlayback::AtEnd() {
    return unit_.EngineAtEnd();
}

// The unit takes any notice, so the port's success result is always true.
bool EngineUnitPlayback::SetEndNotice(std::function<void()> notice) {
    unit_.SetEndNotice(std::move(notice));
    return true;
}

// A track inside a single-file CUE sheet ends by its position; the notice comes only at the file's end.
bool EngineUnitPlayback::EndNotified() {
    return !unit_.CueMode();
}
int EngineUnitPlayback::BitRate() {
    return unit_.EngineBitRate();
}
qint64 EngineUnitPlayback::FileSize() {
    return unit_.EngineFileSize();
}
qint64 EngineUnitPlayback::Loaded() {
    return unit_.EngineLoaded();
}
void EngineUnitPlayback::SetVolume(int value, bool outputVolume) {
    unit_.EngineSetVolume(value, outputVolume);
}

ThreadTrackOpener::ThreadTrackOpener(TEngineUnit& unit, TLorvaneBinding* lorvane, OptionsSource options,
                                     TOpenHooks hooks)
    : unit_(unit), lorvane_(lorvane), options_(std::move(options)), hooks_(std::move(hooks)) {}

// The switch notice is cleared first so no engine callback reaches this object while it is torn
// down. Both workers are then ended, and each abandoned worker is waited for, because its
// completion hook still captures this.
ThreadTrackOpener::~ThreadTrackOpener() {
    unit_.SetSwitchNotice({});
    FinishPrepare();
    Finish();
    for (auto& worker : abandoned_)
        worker->wait();
}

// Copies a worker's outcome; Name stays empty when the worker has no item.
OpenResult ThreadTrackOpener::ResultOf(TOpenThread& worker) {
    OpenResult result;
    result.OpOk = worker.OpOk.load();
    result.Rstr = worker.Rstr();
    if (worker.Item)
        result.Name = worker.Item->Name;
    return result;
}

// Finish runs first so the earlier open ends before this one can touch the unit. CollectAbandoned
// then frees abandoned workers that have already ended.
void ThreadTrackOpener::Start(PTrackData item, int startPos, bool pause) {
    Finish();
    // A prepare would queue its channel behind the one this open replaces.
    FinishPrepare();
    CollectAbandoned();
    TOpenHooks hooks = hooks_;
    // Comparing against worker_ ignores a completion from a worker that has since been replaced,
    // or moved out by Abandon.
    hooks.completion = [this](TOpenThread* worker) {
        if (completion_ && worker == worker_.get())
            completion_(ResultOf(*worker));
    };
    // Options are read afresh for each open; without a source the defaults are used.
    worker_ = std::make_unique<TOpenThread>(unit_, lorvane_, options_ ? options_() : TOpenOptions{}, hooks);
    worker_->Item = item;
    worker_->pause = pause;
    worker_->Startpos = startPos;
    worker_->start();
}

void ThreadTrackOpener::Finish() {
    if (!worker_)
        return;
    worker_->Finish();
    worker_.reset();
}

// The result is taken before Abandon so it reflects the worker at the moment it was given up. With
// no worker an empty result comes back.
OpenResult ThreadTrackOpener::Abandon() {
    if (!worker_)
        return OpenResult{};
    OpenResult result = ResultOf(*worker_);
    worker_->Abandon();
    // Kept alive rather than destroyed because its thread may still be running; CollectAbandoned
    // or the destructor disposes of it.
    abandoned_.push_back(std::move(worker_));
    return result;
}

void ThreadTrackOpener::CollectAbandoned() {
    std::erase_if(abandoned_, [](const std::unique_ptr<TOpenThread>& w) { return w->isFinished(); });
}

void ThreadTrackOpener::SetNotices(std::function<void(bool)> ready, std::function<void()> switched) {
    prepared_ = std::move(ready);
    unit_.SetSwitchNotice(std::move(switched));
}

// A new prepare replaces any earlier one, which is finished first.
void ThreadTrackOpener::Prepare(PTrackData item) {
    FinishPrepare();
    TOpenHooks hooks = hooks_;
    // Only the current prepare worker reports readiness, passing its OpOk flag.
    hooks.completion = [this](TOpenThread* worker) {
        if (prepared_ && worker == prepareWorker_.get())
            prepared_(worker->OpOk.load());
    };
    prepareWorker_ =
        std::make_unique<TOpenThread>(unit_, lorvane_, options_ ? options_() : TOpenOptions{}, hooks);
    prepareWorker_->Item = std::move(item);
    prepareWorker_->Prepare = true;
    prepareWorker_->start();
}

void ThreadTrackOpener::FinishPrepare() {
    if (!prepareWorker_)
        return;
    prepareWorker_->Finish();
    prepareWorker_.reset();
}

// True when nothing was prepared. Otherwise the unit's drop decides, which is false when the
// output had already taken the prepared channel over.
bool ThreadTrackOpener::Drop() {
    FinishPrepare();
    return !unit_.HasPrepared() || unit_.EngineDropPrepared();
}

// The prepare worker is finished first so the unit's prepared channel is complete before it is
// started.
bool ThreadTrackOpener::StartPrepared() {
    FinishPrepare();
    return unit_.EngineStartPrepared();
}

// After a switch notice, the channel that played before is freed here, outside the engine
// callback.
void ThreadTrackOpener::Switched() {
    unit_.ReleaseRetired();
}
