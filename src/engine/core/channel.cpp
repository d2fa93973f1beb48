#include "engine/core/channel.h"

#include "engine/core/engine_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int64_t kChunkFrames = 4096;
constexpr size_t kChunk = static_cast<size_t>(kChunkFrames);
constexpr float kVolumeStep = 1.f / 1024.f; // per frame: a full swing takes about 23 ms
// Per frame, the share of the way to a new gain: about 11 ms to settle, with no corner to click.
constexpr float kGainGlide = 1.f / 512.f;
constexpr float kMaxGain = 16.f; // +24 dB
// The limiter's ceiling, a hair below full scale, and its release: about 100 ms to recover 63%.
constexpr float kLimitCeiling = 0.989f; // -0.1 dBFS
const float kLimitRelease = 1.f - std::exp(-1.f / (0.1f * VORNEL_ENGINE_RATE));
} // namespace

VornelChannel::VornelChannel(VornelEngine* owner, std::unique_ptr<Source> src, bool decode, uint32_t flags,
                             uint32_t bufferMs)
    : engine(owner), decodeOnly(decode), infoFlags(flags), source(std::move(src)) {
    if (!decodeOnly) {
        bufferFrames_ =
            std::max<size_t>(static_cast<size_t>(bufferMs) * VORNEL_ENGINE_RATE / 1000, kChunk * 2);
        ring_ = engine->TakeSpareRing();
        ringFrames_ = ring_.size() / 2;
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
    if (!decodeOnly)
        engine->KeepSpareRing(std::move(ring_));
}

void VornelChannel::DecodeLoop() {
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * 2);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || playedOutDue_ || DecoderHasWorkLocked(); });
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
        if (!DecoderHasWorkLocked())
            continue;
        refilling_ = true;
        const uint64_t generation = seekGeneration_;
        lock.unlock();
        const int64_t got = source->Read(chunk.data(), kChunkFrames);
        lock.lock();
        if (generation != seekGeneration_)
            continue;
        const bool wasEmpty = ringCount_ == 0;
        if (got <= 0) {
            sourceEnded_ = true;
            endFrame_ = decodedFrame_;
        } else {
            PushLocked(chunk.data(), static_cast<size_t>(got));
            decodedFrame_ += got;
        }
        if (wasEmpty && state_ == State::Playing) {
            // The output waits for the first sound after a play or a seek (see NeedsOutput).
            lock.unlock();
            engine->UpdateOutput();
            lock.lock();
        }
    }
}

size_t VornelChannel::FillTargetLocked() const {
    // Until play, one chunk, so that the first callback finds sound. While playing, the buffer
    // grows with the time played up to its full length: the start decodes little, and a seek
    // starts small again.
    if (state_ != State::Playing)
        return kChunk;
    // A channel that took over follows sound already heard: no first sound to hurry, and filling at
    // once spares the wake-ups of growing.
    if (tookOver_)
        return bufferFrames_;
    const auto played = static_cast<size_t>(std::max<int64_t>(consumedFrame_ - baseFrame_, 0));
    return std::min(bufferFrames_, kChunk * 2 + played * 2);
}

bool VornelChannel::DecoderHasWorkLocked() {
    if (state_ == State::Stopped && ringCount_ > 0)
        return false;
    if (sourceEnded_ || (state_ == State::Paused && ringCount_ > 0)) {
        refilling_ = false;
        return false;
    }
    const size_t target = FillTargetLocked();
    if (ringCount_ + kChunk > target) {
        refilling_ = false;
        return false;
    }
    // Once woken it fills up; it wakes again only when a quarter of the buffer is free, so that a
    // long buffer costs a few wake-ups a second instead of one per callback.
    return refilling_ || target - ringCount_ >= std::max(kChunk, target / 4);
}

void VornelChannel::PushLocked(const float* frames, size_t count) {
    const size_t needed = ringCount_ + count;
    if (needed > ringFrames_) {
        // Grown, unwrapped, only as far as the buffer is used.
        const size_t grown = std::min(std::max(needed, ringFrames_ * 2), std::max(bufferFrames_, needed));
        std::vector<float> bigger(grown * 2);
        const size_t first = std::min(ringCount_, ringFrames_ - ringRead_);
        std::copy_n(ring_.data() + ringRead_ * 2, first * 2, bigger.data());
        std::copy_n(ring_.data(), (ringCount_ - first) * 2, bigger.data() + first * 2);
        ring_.swap(bigger);
        ringFrames_ = grown;
        ringRead_ = 0;
    }
    size_t writeAt = (ringRead_ + ringCount_) % ringFrames_;
    const size_t first = std::min(count, ringFrames_ - writeAt);
    std::copy_n(frames, first * 2, ring_.data() + writeAt * 2);
    std::copy_n(frames + first * 2, (count - first) * 2, ring_.data());
    ringCount_ += count;
}

bool VornelChannel::Play() {
    if (decodeOnly)
        return false;
    {
        std::lock_guard lock(mutex_);
        if (handedOff_)
            return false;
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
    // Started only once there is sound to give, so that the first callback is not silence.
    return !decodeOnly && state_ == State::Playing && !playedOut_ && (ringCount_ > 0 || sourceEnded_);
}

int64_t VornelChannel::Underruns() const {
    std::lock_guard lock(mutex_);
    return underruns_;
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
        {
            // The next channel plays this one's successor now; going back would play both.
            std::lock_guard lock(mutex_);
            if (handedOff_)
                return false;
        }
        if (!source->Seek(frame))
            return false;
        std::lock_guard lock(mutex_);
        if (handedOff_)
            return false;
        ringRead_ = 0;
        ringCount_ = 0;
        decodedFrame_ = consumedFrame_ = baseFrame_ = frame;
        sourceEnded_ = false;
        endFrame_ = -1;
        playedOut_ = playedOutDue_ = false;
        tookOver_ = false;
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

void VornelChannel::SetGain(float gain, bool limit) {
    std::lock_guard lock(dspMutex);
    gainTarget_ = std::clamp(gain, 0.f, kMaxGain);
    limit_ = limit;
}

bool VornelChannel::SetNext(VornelChannel* next) {
    if (next == this || decodeOnly ||
        (next && (next->engine != engine || next->decodeOnly || next->IsPlaying())))
        return false;
    std::lock_guard lock(mutex_);
    if (handedOff_)
        return false;
    next_ = next;
    return true;
}

void VornelChannel::ForgetNext(const VornelChannel* next) {
    std::lock_guard lock(mutex_);
    if (next_ == next)
        next_ = nullptr;
}

void VornelChannel::TakeOver() {
    std::lock_guard lock(mutex_);
    state_ = State::Playing;
    tookOver_ = true;
    if (DecoderHasWorkLocked())
        wake_.notify_one();
}

void VornelChannel::ApplyGainLocked(float* data, int64_t frames) {
    if (gainNow_ == 1.f && gainTarget_ == 1.f && !limit_)
        return;
    for (int64_t i = 0; i < frames; ++i) {
        if (gainNow_ != gainTarget_) {
            gainNow_ += (gainTarget_ - gainNow_) * kGainGlide;
            if (std::fabs(gainTarget_ - gainNow_) < 1e-5f)
                gainNow_ = gainTarget_;
        }
        float left = data[i * 2] * gainNow_;
        float right = data[i * 2 + 1] * gainNow_;
        if (limit_) {
            // The level drops at once to what keeps this frame under the ceiling and comes back up
            // slowly: the waveform is scaled, never cut off.
            const float peak = std::max(std::fabs(left), std::fabs(right));
            limiterGain_ += (1.f - limiterGain_) * kLimitRelease;
            if (peak * limiterGain_ > kLimitCeiling)
                limiterGain_ = kLimitCeiling / peak;
            left *= limiterGain_;
            right *= limiterGain_;
        }
        data[i * 2] = left;
        data[i * 2 + 1] = right;
    }
}

void VornelChannel::ApplyDsp(float* data, int64_t frames) {
    std::lock_guard lock(dspMutex);
    if (!heard_) {
        // The first frames sound as the settings stand: a glide from the defaults would be heard,
        // right at the join when this channel follows another without a gap.
        heard_ = true;
        eq.Settle();
        volumeNow_ = volumeTarget_;
        gainNow_ = gainTarget_;
    }
    ApplyGainLocked(data, frames);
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

VornelChannel* VornelChannel::MixInto(float* mix, int64_t frames, int latencyFrames, int64_t* handoffAt) {
    VornelChannel* handoff = nullptr;
    {
        std::lock_guard lock(mutex_);
        latencyFrames_ = latencyFrames;
        // A channel waiting to take over (or stopped) costs the callback nothing more.
        if (state_ != State::Playing)
            return nullptr;
        scratch_.assign(static_cast<size_t>(frames) * 2, 0.f);
        const size_t take = std::min(static_cast<size_t>(frames), ringCount_);
        const size_t first = std::min(take, ringFrames_ - ringRead_);
        std::copy_n(ring_.data() + ringRead_ * 2, first * 2, scratch_.data());
        std::copy_n(ring_.data(), (take - first) * 2, scratch_.data() + first * 2);
        ringRead_ = take == 0 ? ringRead_ : (ringRead_ + take) % ringFrames_;
        ringCount_ -= take;
        if (take < static_cast<size_t>(frames) && !sourceEnded_)
            ++underruns_;
        consumedFrame_ += static_cast<int64_t>(take);
        // After the end the silence counts as heard, so the position reaches the length once the
        // last real frames have left the device.
        if (take < static_cast<size_t>(frames) && sourceEnded_) {
            consumedFrame_ += frames - static_cast<int64_t>(take);
            if (next_ && !handedOff_) {
                handedOff_ = true;
                handoff = next_;
                next_ = nullptr;
                *handoffAt = static_cast<int64_t>(take);
            }
        }
        if (sourceEnded_ && !playedOut_ && consumedFrame_ - latencyFrames >= endFrame_)
            playedOut_ = playedOutDue_ = true;
        if (playedOutDue_ || DecoderHasWorkLocked())
            wake_.notify_one();
    }
    ApplyDsp(scratch_.data(), frames);
    for (size_t i = 0; i < scratch_.size(); ++i)
        mix[i] += scratch_[i];
    return handoff;
}
