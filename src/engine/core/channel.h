#pragma once

#include "engine/core/peq.h"
#include "engine/core/source.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct VornelEngine;

// One source with its playback state. A playing channel has a decode thread that keeps a ring of
// decoded frames filled; the audio callback only pulls from the ring, so a stalled server or a slow
// disk never blocks the output. Equalizer and volume are applied at the pull, so that changes are
// heard at once.
struct VornelChannel {
    VornelChannel(VornelEngine* engine, std::unique_ptr<Source> source, bool decodeOnly, uint32_t infoFlags,
                  uint32_t bufferMs);
    ~VornelChannel();
    VornelChannel(const VornelChannel&) = delete;
    VornelChannel& operator=(const VornelChannel&) = delete;

    enum class State { Stopped, Playing, Paused };

    bool Play();
    bool Pause();
    bool Stop();
    bool IsPlaying() const;
    int64_t LengthFrames() const;
    int64_t PositionFrames() const;
    bool SetPositionFrames(int64_t frame);
    int64_t ReadDecoded(float* out, int64_t frames);
    // Audio callback: adds up to frames frames of this channel into mix. When its source gives its
    // last frame inside them and a next channel is queued, returns that channel, which takes over at
    // frame *handoffAt of mix; else null.
    VornelChannel* MixInto(float* mix, int64_t frames, int latencyFrames, int64_t* handoffAt);
    // Audio callback: the queued channel plays from here, as after Play.
    void TakeOver();
    // False when next cannot follow this channel (see channel_set_next).
    bool SetNext(VornelChannel* next);
    // next is going away: nothing may hand over to it any more. Under the engine's channel list lock.
    void ForgetNext(const VornelChannel* next);
    void SetVolume(float volume);
    void SetGain(float gain, bool limit);
    void SetEndNotice(void (*notice)(void* user), void* user);
    // Playing, not yet played out, and with sound to give: the output has work for this channel.
    bool NeedsOutput() const;
    // Callbacks that found the buffer short while the source had more to give.
    int64_t Underruns() const;

    VornelEngine* const engine;
    const bool decodeOnly;
    const uint32_t infoFlags;
    std::unique_ptr<Source> source;

    std::mutex dspMutex; // equalizer and volume
    PeqBank eq;

private:
    void DecodeLoop();
    size_t FillTargetLocked() const;
    bool DecoderHasWorkLocked();
    void PushLocked(const float* frames, size_t count);
    void ApplyDsp(float* data, int64_t frames);
    // With dspMutex held.
    void ApplyGainLocked(float* data, int64_t frames);

    std::mutex sourceMutex_; // one source call at a time
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    State state_ = State::Stopped;
    bool quit_ = false;
    std::vector<float> ring_; // interleaved stereo, grown as the fill target grows
    size_t ringFrames_ = 0;
    size_t bufferFrames_ = 0; // the buffer length asked for: the ring's most
    bool refilling_ = false;
    int64_t underruns_ = 0;
    size_t ringRead_ = 0;       // frame index
    size_t ringCount_ = 0;      // frames held
    int64_t decodedFrame_ = 0;  // frame index of the next frame the decoder will deliver
    int64_t consumedFrame_ = 0; // frames handed to the output, silence after the end included
    int64_t baseFrame_ = 0;     // last seek target: the heard position never goes below it
    int64_t endFrame_ = -1;     // set when the source ended: its true length
    bool sourceEnded_ = false;
    bool playedOut_ = false;    // the heard position reached endFrame_; a seek clears it
    bool playedOutDue_ = false; // set by the audio callback, handled by the decode thread
    void (*endNotice_)(void*) = nullptr;
    void* endNoticeUser_ = nullptr;
    uint64_t seekGeneration_ = 0;
    int latencyFrames_ = 0;
    std::vector<float> scratch_;    // audio callback only
    VornelChannel* next_ = nullptr; // queued to follow this one
    bool handedOff_ = false;        // next_ took over: this channel stays at its end
    bool tookOver_ = false;         // followed the channel before it inside a callback; a seek clears it
    // dspMutex: the volume, the gain and its limiter. Smoothing starts once the channel is heard.
    bool heard_ = false;
    float volumeTarget_ = 1.f;
    float volumeNow_ = 1.f;
    float gainTarget_ = 1.f;
    float gainNow_ = 1.f;
    bool limit_ = false;
    float limiterGain_ = 1.f;
    std::thread decoder_;

public:
    uint64_t mixRound = 0; // the engine's callback round that mixed it last; audio callback only
};
