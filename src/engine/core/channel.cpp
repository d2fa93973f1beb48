#include "engine/core/channel.h"

#include "engine/core/engine_context.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int64_t kChunkFrames = 4096;
constexpr float kVolumeStep = 1.f / 1024.f; // per frame: a full swing takes about 23 ms
} // namespace

VornelChannel::VornelChannel(VornelEngine* owner, std::unique_ptr<Source> src, bool decode, uint32_t flags,
                             uint32_t bufferMs)
    : engine(owner), decodeOnly(decode), infoFlags(flags), source(std::move(src)) {
    if (!decodeOnly) {
        ringFrames_ = std::max<size_t>(static_cast<size_t>(bufferMs) * VORNEL_ENGINE_RATE / 1000,
                                       static_cast<size_t>(kChunkFrames) * 2);
        ring_.assign(ringFrames_ * 2, 0.f);
        decoder_ = std::thread([this] { DecodeLoop(); });
    }
    engine->Attach(this);
}

VornelChannel::~VornelChannel() {
    // After Detach the audio callback can no longer reach this channel.
    engine->Detach(this);
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    source->Abort();
    wake_.notify_all();
    if (decoder_.joinable())
        decoder_.join();
}

void VornelChannel::DecodeLoop() {
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * 2);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] {
            return quit_ || playedOutDue_ ||
                   (state_ == State::Playing && !sourceEnded_ &&
                    ringFrames_ - ringCount_ >= static_cast<size_t>(kChunkFrames));
        });
        if (quit_)
            return;
        if (playedOutDue_) {
            // The audio callback only marks the end: the notice and the output's pause may take
            // locks that it must never wait for.
            playedOutDue_ = false;
            void (*notice)(void*) = state_ == State::Playing && playedOut_ ? endNotice_ : nullptr;
            void* user = endNoticeUser_;
            lock.unlock();
            if (notice)
                notice(user);
            engine->UpdateOutput();
            lock.lock();
            continue;
        }
        lock.unlock();
        std::lock_guard sourceLock(sourceMutex_);
        lock.lock();
        // A seek may have run while this thread waited for the source; look again.
        if (quit_)
            return;
        if (state_ != State::Playing || sourceEnded_)
            continue;
        const uint64_t generation = seekGeneration_;
        lock.unlock();
        const int64_t got = source->Read(chunk.data(), kChunkFrames);
        lock.lock();
        if (generation != seekGeneration_)
            continue;
        if (got <= 0) {
            sourceEnded_ = true;
            endFrame_ = decodedFrame_;
            continue;
        }
        size_t writeAt = (ringRead_ + ringCount_) % ringFrames_;
        for (int64_t i = 0; i < got; ++i) {
            ring_[writeAt * 2] = chunk[static_cast<size_t>(i) * 2];
            ring_[writeAt * 2 + 1] = chunk[static_cast<size_t>(i) * 2 + 1];
            writeAt = writeAt + 1 == ringFrames_ ? 0 : writeAt + 1;
        }
        ringCount_ += static_cast<size_t>(got);
        decodedFrame_ += got;
    }
}

bool VornelChannel::Play() {
    if (decodeOnly)
        return false;
    {
        std::lock_guard lock(mutex_);
        state_ = State::Playing;
        wake_.notify_all();
    }
    engine->UpdateOutput();
    return true;
}

bool VornelChannel::Pause() {
    if (decodeOnly)
        return false;
    {
        std::lock_guard lock(mutex_);
        state_ = State::Paused;
    }
    engine->UpdateOutput();
    return true;
}

bool VornelChannel::Stop() {
    if (decodeOnly)
        return false;
    {
        std::lock_guard lock(mutex_);
        state_ = State::Stopped;
    }
    engine->UpdateOutput();
    return true;
}

bool VornelChannel::NeedsOutput() const {
    std::lock_guard lock(mutex_);
    return !decodeOnly && state_ == State::Playing && !playedOut_;
}

void VornelChannel::SetEndNotice(void (*notice)(void*), void* user) {
    std::lock_guard lock(mutex_);
    endNotice_ = notice;
    endNoticeUser_ = user;
}

bool VornelChannel::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Playing;
}

int64_t VornelChannel::LengthFrames() const {
    {
        std::lock_guard lock(mutex_);
        if (endFrame_ >= 0)
            return endFrame_;
    }
    return source->LengthFrames();
}

int64_t VornelChannel::PositionFrames() const {
    int64_t position;
    {
        std::lock_guard lock(mutex_);
        if (decodeOnly)
            return decodedFrame_;
        position = std::max(consumedFrame_ - latencyFrames_, baseFrame_);
    }
    const int64_t length = LengthFrames();
    return length >= 0 ? std::min(position, length) : position;
}

bool VornelChannel::SetPositionFrames(int64_t frame) {
    if (frame < 0)
        return false;
    const int64_t length = source->LengthFrames();
    if (length >= 0)
        frame = std::min(frame, length);
    {
        std::lock_guard sourceLock(sourceMutex_);
        if (!source->Seek(frame))
            return false;
        std::lock_guard lock(mutex_);
        ringRead_ = 0;
        ringCount_ = 0;
        decodedFrame_ = consumedFrame_ = baseFrame_ = frame;
        sourceEnded_ = false;
        endFrame_ = -1;
        playedOut_ = playedOutDue_ = false;
        ++seekGeneration_;
        wake_.notify_all();
    }
    // A played-out channel moved back from its end needs the output again.
    engine->UpdateOutput();
    return true;
}

void VornelChannel::SetVolume(float volume) {
    std::lock_guard lock(dspMutex);
    volumeTarget_ = std::clamp(volume, 0.f, 1.f);
}

void VornelChannel::ApplyDsp(float* data, int64_t frames) {
    std::lock_guard lock(dspMutex);
    eq.Process(data, frames);
    if (volumeNow_ == 1.f && volumeTarget_ == 1.f)
        return;
    for (int64_t i = 0; i < frames; ++i) {
        if (volumeNow_ != volumeTarget_)
            volumeNow_ += std::clamp(volumeTarget_ - volumeNow_, -kVolumeStep, kVolumeStep);
        data[i * 2] *= volumeNow_;
        data[i * 2 + 1] *= volumeNow_;
    }
}

int64_t VornelChannel::ReadDecoded(float* out, int64_t frames) {
    if (!decodeOnly || frames <= 0)
        return 0;
    int64_t got;
    {
        std::lock_guard sourceLock(sourceMutex_);
        got = source->Read(out, frames);
    }
    {
        std::lock_guard lock(mutex_);
        if (got <= 0) {
            if (!sourceEnded_)
                endFrame_ = decodedFrame_;
            sourceEnded_ = true;
            return 0;
        }
        decodedFrame_ += got;
    }
    ApplyDsp(out, got);
    return got;
}

void VornelChannel::MixInto(float* mix, int64_t frames, int latencyFrames) {
    scratch_.assign(static_cast<size_t>(frames) * 2, 0.f);
    {
        std::lock_guard lock(mutex_);
        latencyFrames_ = latencyFrames;
        if (state_ != State::Playing)
            return;
        const size_t take = std::min(static_cast<size_t>(frames), ringCount_);
        for (size_t i = 0; i < take; ++i) {
            scratch_[i * 2] = ring_[ringRead_ * 2];
            scratch_[i * 2 + 1] = ring_[ringRead_ * 2 + 1];
            ringRead_ = ringRead_ + 1 == ringFrames_ ? 0 : ringRead_ + 1;
        }
        ringCount_ -= take;
        consumedFrame_ += static_cast<int64_t>(take);
        // After the end the silence counts as heard, so the position reaches the length once the
        // last real frames have left the device.
        if (take < static_cast<size_t>(frames) && sourceEnded_)
            consumedFrame_ += frames - static_cast<int64_t>(take);
        if (sourceEnded_ && !playedOut_ && consumedFrame_ - latencyFrames >= endFrame_)
            playedOut_ = playedOutDue_ = true;
        wake_.notify_one();
    }
    ApplyDsp(scratch_.data(), frames);
    for (size_t i = 0; i < scratch_.size(); ++i)
        mix[i] += scratch_[i];
}
