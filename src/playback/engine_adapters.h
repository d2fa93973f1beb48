#pragma once

#include "playback/open_thread.h"
#include "playback/playback_ports.h"

#include <functional>
#include <memory>
#include <vector>

class TEngineUnit;
class TLorvaneBinding;

// The controller's engine calls on the real engine unit.
class EngineUnitPlayback : public PlaybackEngine {
public:
    explicit EngineUnitPlayback(TEngineUnit& unit) : unit_(unit) {}
    void Play() override;
    void Pause(bool pause) override;
    void Stop(bool freeChannel) override;
    void Seek(int seconds) override;
    int Position() override;
    int Length() override;
    bool AtEnd() override;
    bool SetEndNotice(std::function<void()> notice) override;
    bool EndNotified() override;
    int BitRate() override;
    qint64 FileSize() override;
    qint64 Loaded() override;
    void SetVolume(int value, bool outputVolume) override;

private:
    TEngineUnit& unit_;
};

// Opens entries on a TOpenThread; the completion step reaches the controller on the interface thread.
// Entries opened ahead run on a second worker.
class ThreadTrackOpener : public TrackOpener, public TrackPreparer {
public:
    using OptionsSource = std::function<TOpenOptions()>;
    using Completion = std::function<void(const OpenResult&)>;

    // hooks.completion is replaced; the other hooks are handed to every worker.
    ThreadTrackOpener(TEngineUnit& unit, TLorvaneBinding* lorvane, OptionsSource options, TOpenHooks hooks);
    ~ThreadTrackOpener() override;
    void SetCompletion(Completion completion) { completion_ = std::move(completion); }

    void Start(PTrackData item, int startPos, bool pause) override;
    void Finish() override;
    OpenResult Abandon() override;

    void SetNotices(std::function<void(bool ok)> ready, std::function<void()> switched) override;
    void Prepare(PTrackData item) override;
    bool Drop() override;
    bool StartPrepared() override;
    void Switched() override;

private:
    void FinishPrepare();

    static OpenResult ResultOf(TOpenThread& worker);
    void CollectAbandoned();

    TEngineUnit& unit_;
    TLorvaneBinding* lorvane_;
    OptionsSource options_;
    TOpenHooks hooks_;
    Completion completion_;
    std::unique_ptr<TOpenThread> worker_;
    std::unique_ptr<TOpenThread> prepareWorker_;
    std::function<void(bool)> prepared_;
    // Given up by the watchdog: they change nothing any more and are freed once they have ended.
    std::vector<std::unique_ptr<TOpenThread>> abandoned_;
};
