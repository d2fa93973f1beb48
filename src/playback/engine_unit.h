#pragma once

#include "engine/engine_abi.h"
#include "playback/engine_loader.h"
#include "playback/replay_gain_rule.h"
#include "playlist/engine_records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What a stop does with the current channel.
enum class TStopMode { KeepChannel, FreeChannel };

// The only road to the audio engine: the current channel and everything done to it. Called from the
// interface thread and from the open worker; one mutex keeps its state consistent, and no call holds
// it while a file or a server is being opened, so volume and equalizer calls never wait for an open.
class TEngineUnit {
public:
    // A channel made by EngineCreateStream, with how it was made.
    struct TStream {
        VornelChannel* handle = nullptr;
        bool mod = false;
        bool url = false;
    };

    // modules must be loaded and outlive the unit.
    explicit TEngineUnit(const TEngineModules& modules);
    ~TEngineUnit(); // releases the channel and the output
    TEngineUnit(const TEngineUnit&) = delete;
    TEngineUnit& operator=(const TEngineUnit&) = delete;

    // Add-on settings, used by the opens that follow: the General MIDI sound font (empty = the first
    // of the system's default fonts that exists) and the CD device (empty = the default drive; a
    // .cue/.bin image path works too).
    void SetSoundFont(const QString& path);
    void SetCdDevice(const QString& device);

    // Output device names, engine device 1 first: "Default" (the system's choice), then the devices.
    QStringList EngineDeviceList() const;
    // Opens the output on device (1-based as listed; 1, 0 or one beyond the list = the system default)
    // and starts it whatever the result. True when the output opened.
    bool EngineInit(int device, int rate);
    // Clamped to 1..5000 ms; applies to channels created afterwards.
    void EngineSetBuffer(int milliseconds);

    // Tries, in order: an http:// or https:// address as a stream; for an existing file the core
    // decoder, then each add-on. abort (may be null) ends a slow open early.
    TStream EngineCreateStream(const QString& name, uint32_t flags,
                               const std::atomic<bool>* abort = nullptr) const;
    // The file or address becomes the current channel. With abort set before the channel is ready,
    // nothing changes. gain: the file's ReplayGain values (none: an untagged file).
    bool EngineOpen(const QString& name, const std::atomic<bool>* abort = nullptr,
                    const lorvane::ReplayGainValues& gain = {});
    // One CUE track becomes the current channel; a track of the single-file sheet already open only
    // seeks.
    bool EngineOpenCue(const TCueStruct& cue, const std::atomic<bool>* abort = nullptr,
                       const lorvane::ReplayGainValues& gain = {});

    // Gapless: the entry that follows the current one is opened in advance on a channel of its own
    // (decoder open, first frames decoded) and queued behind the current channel, which hands the
    // output over to it inside one device callback. When the current channel has played out and the
    // prepared one took over, the prepared one becomes current and the switch notice runs instead of
    // the end notice. Preparing again replaces the prepared channel; false when the file does not
    // open or abort was set.
    bool EnginePrepare(const QString& name, const std::atomic<bool>* abort = nullptr,
                       const lorvane::ReplayGainValues& gain = {});
    bool EnginePrepareCue(const TCueStruct& cue, const std::atomic<bool>* abort = nullptr,
                          const lorvane::ReplayGainValues& gain = {});
    // Frees the prepared channel. False when there is none or it already took over (its switch
    // notice is on the way then).
    bool EngineDropPrepared();
    bool HasPrepared() const;
    // The prepared channel becomes current at once, the current one stops: for an end the engine
    // does not see (a CUE track inside one file). False without a prepared channel.
    bool EngineStartPrepared();
    // The next track of the single-file CUE sheet playing now follows by decoding on: only the track's
    // bounds change. False when cue is not a track of the file playing now.
    bool EngineContinueCue(const TCueStruct& cue);
    // Runs on an engine thread (or the caller's, for a takeover that a pause, seek or stop found)
    // when the prepared channel became current; the same rules as the end notice.
    void SetSwitchNotice(std::function<void()> notice);
    // Frees the channels the switches left behind. Not from the notices.
    void ReleaseRetired();
    // The ReplayGain options: applied to the current and the prepared channel at once.
    void SetReplayGain(const TReplayGainSettings& settings);
    void EnginePlay();
    void EnginePause(bool pause);
    // FreeChannel closes the track; KeepChannel leaves it open at its start.
    void EngineStop(TStopMode mode);
    int EngineLength() const;
    int EnginePosition() const;
    void EngineSeek(int seconds);
    bool EngineAtEnd() const;
    int EngineBitRate() const;
    int EngineFrequency() const;
    qint64 EngineFileSize() const;
    qint64 EngineLoaded() const;
    void EngineSetVolume(int value, bool outputVolume);
    // notice runs on an engine thread each time the current channel has played to its end (the
    // heard position reached the length, or a read error ended it; for a track of a single-file CUE
    // sheet that is the file's end). It never runs once EngineStop, EnginePause(true) or an open
    // that replaced the channel has returned, nor after the unit is gone; one under way when they
    // are called ends before they return. It may call the unit's figures (position, length, at
    // end) but must not stop, pause, open or set the notice: post those to another thread.
    void SetEndNotice(std::function<void()> notice);

    // Equalizer: ten peaking filters on the current channel.
    void EngineEqualizer(bool on);
    // band 1..10, value 0..30 (= 30 - slider position); gain = value - 15 dB.
    void EngineSetBand(int band, int value);
    bool EqualizerOn() const;
    float BandGain(int band) const;

    // Figures of channel (any channel of this unit's engine); with nameRule, Name is artist + "- " +
    // title from the channel's tags, or from the parts of text's base name around its first dash.
    TBaseInfo EngineFigures(VornelChannel* channel, bool nameRule, const QString& text) const;
    // Figures of the current channel; with nameRule, Name is built from the tags or from text.
    TBaseInfo EngineStreamInfo(bool nameRule, const QString& text) const;
    // The same of the prepared channel (of the current one for a CUE track that follows in its file).
    TBaseInfo EnginePreparedInfo(bool nameRule, const QString& text) const;
    // Figures through a decoding channel of its own.
    TBaseInfo EngineFileInfo(const QString& name) const;
    TExtTag EngineTagInfo(const QString& file) const;

    bool HasChannel() const;
    // The current channel, for tools and tests that look at it through Core(); may be released by
    // the next call of another thread.
    VornelChannel* CurrentChannel() const;
    bool CueMode() const;
    bool IsUrlChannel() const;
    bool IsModChannel() const;
    const VornelEngineCoreApi* Core() const { return core_; }
    // Decode-only channels for tools: made and released by the caller through Core().
    VornelEngine* Engine() const { return engine_; }

private:
    // What an end notice of one channel carries back to the unit.
    struct TEndWatch {
        TEngineUnit* unit;
        uint64_t generation;
    };
    // A channel taken out of the unit under mutex_, freed outside it: freeing waits for its notice
    // under way, which may itself wait for mutex_.
    struct TRetired {
        VornelChannel* handle = nullptr;
        std::unique_ptr<TEndWatch> watch;
    };

    // A channel waiting to follow channel_, with what channel_ has of its own.
    struct TPrepared {
        VornelChannel* handle = nullptr;
        bool continuation = false; // no channel: the next CUE track of the file playing now
        std::unique_ptr<TEndWatch> watch;
        VornelChannelInfo info{};
        TCueStruct cue;
        bool cueMode = false;
        bool mod = false;
        std::array<uint32_t, 10> eqHandles{};
        lorvane::ReplayGainValues gain;
    };

    static void EndReached(void* watch);
    // The prepared channel becomes channel_; the old one waits in retired_. With start, it is
    // played first (it had not taken over by itself).
    void PromoteLocked(bool start);
    // The prepared channel took over but is not current yet: it is made current. True when it was.
    bool TakeOverFoundLocked();
    void NotifySwitch();
    TRetired TakePreparedLocked();
    bool PrepareChannel(const QString& name, const TCueStruct* cue, const std::atomic<bool>* abort,
                        const lorvane::ReplayGainValues& gain);
    void AttachEqualizerLocked(VornelChannel* channel, std::array<uint32_t, 10>& handles);
    void ApplyGainLocked(VornelChannel* channel, const lorvane::ReplayGainValues& values);
    // No notice of generation's channel reaches the caller after this returns. Never under mutex_.
    void DisarmEndNotice(uint64_t generation);
    void Release(TRetired retired);
    TRetired TakeChannelLocked();
    TRetired StopLocked(bool free);
    void ApplyVolumeLocked();
    int PositionLocked() const;
    int LengthLocked() const;
    QString AddonOptions() const;

    const TEngineModules& modules_;
    const VornelEngineCoreApi* core_;
    VornelEngine* engine_ = nullptr;

    mutable std::mutex mutex_;
    VornelChannel* channel_ = nullptr;
    VornelChannelInfo info_{};
    TCueStruct cue_;
    bool cueMode_ = false;
    bool urlChannel_ = false;
    bool modChannel_ = false;
    int volume_ = 100;
    bool outputVolume_ = false;
    bool eqOn_ = false;
    std::array<uint32_t, 10> eqHandles_{};
    std::array<float, 10> eqGains_{};
    VornelPeqParams eqRecord_{};
    QString soundFont_;
    QString cdDevice_;

    lorvane::ReplayGainValues gain_; // of channel_
    TReplayGainSettings gainSettings_;
    TPrepared prepared_;
    std::vector<TRetired> retired_; // left behind by switches, freed on the interface thread

    std::unique_ptr<TEndWatch> watch_; // of channel_
    uint64_t channelGeneration_ = 0;   // of channel_
    uint64_t generationCounter_ = 0;   // every channel made counts up
    // The generation whose end is wanted: set by play, cleared by stop, pause and opens.
    std::atomic<uint64_t> armedGeneration_{0};
    std::mutex noticeMutex_; // held while the notice runs; never taken under mutex_
    std::function<void()> endNotice_;
    std::function<void()> switchNotice_;
};

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);
