#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct VornelChannel;

// One output device and the channels it mixes. The device runs only while some channel needs it:
// it pauses when the last one stops, pauses or plays out, and closes after a short idle spell, so
// that a stopped player wakes nothing at all; the next play opens it again.
struct VornelEngine {
    VornelEngine();
    ~VornelEngine();
    VornelEngine(const VornelEngine&) = delete;
    VornelEngine& operator=(const VornelEngine&) = delete;

    bool Init(int device);
    void FreeOutput();
    bool Start();
    void Attach(VornelChannel* channel);
    void Detach(VornelChannel* channel);
    // Runs or pauses the device by what the channels need. Never from the audio callback.
    void UpdateOutput();
    int LatencyFrames() const { return latencyFrames_; }
    // The ring storage of a freed channel, kept for the next one while the output is open: a track
    // change then neither allocates a buffer nor faults in fresh pages. Empty when there is none.
    std::vector<float> TakeSpareRing();
    void KeepSpareRing(std::vector<float> ring);

    bool EnsureSdl();
    std::atomic<uint32_t> bufferMs{2000};
    std::atomic<float> masterVolume{1.f};

private:
    static void Callback(void* self, Uint8* stream, int len);
    // With outputMutex_ held.
    bool OpenDeviceLocked();
    void CloseDeviceLocked();
    void KeeperLoop();

    std::mutex sdlMutex_;
    bool sdlTried_ = false;
    bool sdlReady_ = false;

    // Taken before mutex_ and never by the audio callback: pausing or closing the device waits for
    // a running callback, which holds mutex_.
    std::mutex outputMutex_;
    bool outputOpen_ = false; // Init succeeded and FreeOutput has not run since
    bool started_ = false;
    bool running_ = false;
    std::string deviceName_; // empty: the system default
    SDL_AudioDeviceID device_ = 0;
    std::chrono::steady_clock::time_point closeAt_{}; // while paused and open: when to close
    bool closePending_ = false;
    bool quitKeeper_ = false;
    std::condition_variable keeperWake_;
    std::thread keeper_;

    std::mutex spareMutex_;
    std::vector<float> spareRing_; // dropped when the device closes: an idle player keeps nothing

    std::mutex mutex_; // the channel list; held by the audio callback while it mixes
    std::vector<VornelChannel*> channels_;
    std::atomic<int> latencyFrames_{0};
    float masterNow_ = 1.f;
    uint64_t mixRound_ = 0; // audio callback only
};
