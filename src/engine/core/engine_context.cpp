#include "engine/core/engine_context.h"

#include "engine/core/channel.h"
#include "engine/engine_abi.h"

#include <algorithm>
#include <cstring>

namespace {
// About 12 ms, so that the first callback's sound is heard soon after a play (SDL wants a power of two).
constexpr Uint16 kDeviceFrames = 512;
// Long enough to keep the device across the step from one track to the next.
constexpr auto kIdleClose = std::chrono::milliseconds(1500);
} // namespace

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
    {
        std::lock_guard output(outputMutex_);
        quitKeeper_ = true;
    }
    keeperWake_.notify_all();
    if (keeper_.joinable())
        keeper_.join();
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

bool VornelEngine::OpenDeviceLocked() {
    SDL_AudioSpec want{};
    want.freq = VORNEL_ENGINE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = VORNEL_ENGINE_CHANNELS;
    want.samples = kDeviceFrames;
    want.callback = &VornelEngine::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(deviceName_.empty() ? nullptr : deviceName_.c_str(), 0, &want, &have, 0);
    if (id == 0)
        return false;
    device_ = id; // SDL opens a device paused
    running_ = false;
    closePending_ = false;
    latencyFrames_ = have.samples;
    return true;
}

void VornelEngine::CloseDeviceLocked() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_); // waits for a running callback
    device_ = 0;
    running_ = closePending_ = false;
    std::vector<float> spare;
    std::lock_guard lock(spareMutex_);
    spare.swap(spareRing_);
}

std::vector<float> VornelEngine::TakeSpareRing() {
    std::lock_guard lock(spareMutex_);
    return std::move(spareRing_);
}

void VornelEngine::KeepSpareRing(std::vector<float> ring) {
    std::lock_guard output(outputMutex_);
    if (device_ == 0)
        return; // nothing plays: the memory goes back
    std::lock_guard lock(spareMutex_);
    if (ring.size() > spareRing_.size())
        spareRing_.swap(ring);
}

bool VornelEngine::Init(int device) {
    FreeOutput();
    if (!EnsureSdl())
        return false;
    std::lock_guard output(outputMutex_);
    deviceName_.clear();
    if (device >= 0) {
        const char* name = SDL_GetAudioDeviceName(device, 0);
        if (!name)
            return false;
        deviceName_ = name;
    }
    // Opened once to learn whether it works; it stays closed until a channel plays.
    if (!OpenDeviceLocked())
        return false;
    CloseDeviceLocked();
    outputOpen_ = true;
    if (!keeper_.joinable())
        keeper_ = std::thread([this] { KeeperLoop(); });
    return true;
}

void VornelEngine::FreeOutput() {
    std::lock_guard output(outputMutex_);
    CloseDeviceLocked();
    outputOpen_ = started_ = false;
}

bool VornelEngine::Start() {
    {
        std::lock_guard output(outputMutex_);
        if (!outputOpen_)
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
    if (needed && outputOpen_ && started_) {
        if (device_ == 0 && !OpenDeviceLocked())
            return; // the device went away: channels stay silent as without an output
        closePending_ = false;
        if (!running_)
            SDL_PauseAudioDevice(device_, 0);
        running_ = true;
    } else if (running_) {
        SDL_PauseAudioDevice(device_, 1);
        running_ = false;
        closePending_ = true;
        closeAt_ = std::chrono::steady_clock::now() + kIdleClose;
        keeperWake_.notify_all();
    }
}

// Closes a device left paused for kIdleClose; sleeps without a timeout otherwise.
void VornelEngine::KeeperLoop() {
    std::unique_lock output(outputMutex_);
    while (!quitKeeper_) {
        if (!closePending_) {
            keeperWake_.wait(output);
        } else if (std::chrono::steady_clock::now() >= closeAt_) {
            CloseDeviceLocked();
        } else {
            keeperWake_.wait_until(output, closeAt_);
        }
    }
}

void VornelEngine::Attach(VornelChannel* channel) {
    std::lock_guard lock(mutex_);
    channels_.push_back(channel);
}

void VornelEngine::Detach(VornelChannel* channel) {
    {
        std::lock_guard lock(mutex_);
        channels_.erase(std::remove(channels_.begin(), channels_.end(), channel), channels_.end());
        for (VornelChannel* other : channels_)
            other->ForgetNext(channel);
    }
    UpdateOutput();
}

void VornelEngine::Callback(void* selfPtr, Uint8* stream, int len) {
    auto* self = static_cast<VornelEngine*>(selfPtr);
    auto* out = reinterpret_cast<float*>(stream);
    const int64_t frames = len / VORNEL_ENGINE_FRAME_BYTES;
    std::memset(stream, 0, static_cast<size_t>(len));
    std::lock_guard lock(self->mutex_);
    const uint64_t round = ++self->mixRound_;
    for (VornelChannel* channel : self->channels_) {
        if (channel->decodeOnly || channel->mixRound == round)
            continue;
        // A channel that ends here hands the rest of the buffer to the one queued after it, so the
        // next track's first frame follows the last one of this track directly.
        VornelChannel* playing = channel;
        int64_t at = 0;
        while (playing && at < frames) {
            playing->mixRound = round;
            int64_t handoffAt = 0;
            VornelChannel* next =
                playing->MixInto(out + at * 2, frames - at, self->latencyFrames_, &handoffAt);
            if (next)
                next->TakeOver();
            at += handoffAt;
            playing = next;
        }
    }
    const float target = self->masterVolume.load();
    if (self->masterNow_ == 1.f && target == 1.f)
        return;
    for (int64_t i = 0; i < frames * 2; ++i) {
        if ((i & 1) == 0 && self->masterNow_ != target)
            self->masterNow_ += std::clamp(target - self->masterNow_, -1.f / 1024.f, 1.f / 1024.f);
        out[i] *= self->masterNow_;
    }
}
