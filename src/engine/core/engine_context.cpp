#include "engine/core/engine_context.h"

#include "engine/core/channel.h"
#include "engine/engine_abi.h"

#include <algorithm>
#include <cstring>

VornelEngine::VornelEngine() = default;

// The audio subsystem starts at the first need: decode-only users (tools, track figures) never pay
// for finding a sound server.
bool VornelEngine::EnsureSdl() {
    std::lock_guard lock(sdlMutex_);
    if (!sdlTried_) {
        sdlTried_ = true;
        // Audio brings SDL's event subsystem, which would take SIGINT and SIGTERM for quit events
        // nobody reads: the host's own shutdown would never hear of them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sdlReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return sdlReady_;
}

VornelEngine::~VornelEngine() {
    FreeOutput();
    std::vector<VornelChannel*> left;
    {
        std::lock_guard lock(mutex_);
        left = channels_;
    }
    for (VornelChannel* channel : left)
        delete channel; // detaches itself
    if (sdlReady_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool VornelEngine::Init(int device) {
    FreeOutput();
    std::lock_guard output(outputMutex_);
    if (!EnsureSdl())
        return false;
    const char* name = nullptr;
    if (device >= 0) {
        name = SDL_GetAudioDeviceName(device, 0);
        if (!name)
            return false;
    }
    SDL_AudioSpec want{};
    want.freq = VORNEL_ENGINE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = VORNEL_ENGINE_CHANNELS;
    want.samples = 1024;
    want.callback = &VornelEngine::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (id == 0)
        return false;
    device_ = id;
    latencyFrames_ = have.samples;
    started_ = running_ = false; // SDL opens a device paused
    return true;
}

void VornelEngine::FreeOutput() {
    std::lock_guard output(outputMutex_);
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a running callback
        device_ = 0;
    }
    started_ = running_ = false;
}

bool VornelEngine::Start() {
    {
        std::lock_guard output(outputMutex_);
        if (device_ == 0)
            return false;
        started_ = true;
    }
    UpdateOutput();
    return true;
}

void VornelEngine::UpdateOutput() {
    std::lock_guard output(outputMutex_);
    bool needed = false;
    {
        std::lock_guard lock(mutex_);
        for (const VornelChannel* channel : channels_)
            needed = needed || channel->NeedsOutput();
    }
    const bool run = device_ != 0 && started_ && needed;
    if (run == running_)
        return;
    // Outside mutex_: pausing waits for a running callback, which holds mutex_.
    SDL_PauseAudioDevice(device_, run ? 0 : 1);
    running_ = run;
}

void VornelEngine::Attach(VornelChannel* channel) {
    std::lock_guard lock(mutex_);
    channels_.push_back(channel);
}

void VornelEngine::Detach(VornelChannel* channel) {
    {
        std::lock_guard lock(mutex_);
        channels_.erase(std::remove(channels_.begin(), channels_.end(), channel), channels_.end());
    }
    UpdateOutput();
}

void VornelEngine::Callback(void* selfPtr, Uint8* stream, int len) {
    auto* self = static_cast<VornelEngine*>(selfPtr);
    auto* out = reinterpret_cast<float*>(stream);
    const int64_t frames = len / VORNEL_ENGINE_FRAME_BYTES;
    std::memset(stream, 0, static_cast<size_t>(len));
    std::lock_guard lock(self->mutex_);
    for (VornelChannel* channel : self->channels_)
        if (!channel->decodeOnly)
            channel->MixInto(out, frames, self->latencyFrames_);
    const float target = self->masterVolume.load();
    for (int64_t i = 0; i < frames * 2; ++i) {
        if ((i & 1) == 0 && self->masterNow_ != target)
            self->masterNow_ += std::clamp(target - self->masterNow_, -1.f / 1024.f, 1.f / 1024.f);
        out[i] *= self->masterNow_;
    }
}
