#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

struct VornelChannel;

// One output device and the channels it mixes.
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
    // Runs the device while some channel needs it and pauses it otherwise, so that an idle output
    // costs nothing. Never from the audio callback.
    void UpdateOutput();
    int LatencyFrames() const { return latencyFrames_; }

    bool EnsureSdl();
    std::atomic<uint32_t> bufferMs{2000};
    std::atomic<float> masterVolume{1.f};

private:
    static void Callback(void* self, Uint8* stream, int len);

    std::mutex outputMutex_; // device_, started_, running_; taken before mutex_, never by the callback
    bool started_ = false;
    bool running_ = false;
    std::mutex sdlMutex_;
    bool sdlTried_ = false;
    bool sdlReady_ = false;
    std::mutex mutex_; // the channel list; held by the audio callback while it mixes
    std::vector<VornelChannel*> channels_;
    SDL_AudioDeviceID device_ = 0;
    std::atomic<int> latencyFrames_{0};
    float masterNow_ = 1.f;
};
