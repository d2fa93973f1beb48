#include "engine/core/peq.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRate = VORNEL_ENGINE_RATE;
// Gain moves at most kGainStep dB per block of kBlock frames (15 dB in about 44 ms), and the
// coefficients change only at block edges, so a moving band needs one design per block.
constexpr int64_t kBlock = 32;
constexpr float kGainStep = 0.25f;
// Below this a flat band's leftover ringing is inaudible (-180 dB) and the band can be skipped.
constexpr float kSilentState = 1e-9f;
// Denormals would make a decaying tail cost a lot of CPU.
constexpr float kDenormalGuard = 1e-25f;

template <typename V> void Flush(V& v, float limit) {
    for (int c = 0; c < 2; ++c) {
        if (std::fabs(v[c]) < limit)
            v[c] = 0.f;
    }
}
} // namespace

uint32_t PeqBank::Add() {
    for (int i = 0; i < kSlots; ++i) {
        if (!filters_[i].used) {
            filters_[i] = Filter{};
            filters_[i].used = true;
            return static_cast<uint32_t>(i + 1);
        }
    }
    return 0;
}

bool PeqBank::Remove(uint32_t handle) {
    if (handle < 1 || handle > kSlots || !filters_[handle - 1].used)
        return false;
    filters_[handle - 1] = Filter{};
    return true;
}

bool PeqBank::Set(uint32_t handle, const VornelPeqParams& params) {
    if (handle < 1 || handle > kSlots || !filters_[handle - 1].used)
        return false;
    VornelPeqParams p = params;
    if (!std::isfinite(p.center) || p.center < 10.f)
        p.center = 10.f;
    if (!std::isfinite(p.bandwidth) || p.bandwidth < 0.1f)
        p.bandwidth = 0.1f;
    p.bandwidth = std::min(p.bandwidth, 36.f);
    if (!std::isfinite(p.gain))
        p.gain = 0.f;
    p.gain = std::clamp(p.gain, -15.f, 15.f);
    filters_[handle - 1].target = p;
    return true;
}

bool PeqBank::Get(uint32_t handle, VornelPeqParams* params) const {
    if (handle < 1 || handle > kSlots || !filters_[handle - 1].used || !params)
        return false;
    *params = filters_[handle - 1].target;
    return true;
}

// Robert Bristow-Johnson, "Cookbook formulae for audio EQ biquad filter coefficients": peakingEQ with
// the bandwidth given in octaves between the -3 dB points of the boost. Designed in double, run in
// float: single precision is ample for the response, double only matters for the design.
void PeqBank::Design(const VornelPeqParams& p, PeqStage* s) {
    // A centre at or above Nyquist would fold over; keep it just below.
    const double center = std::min<double>(p.center, kRate * 0.49);
    const double octaves = p.bandwidth / 12.0;
    const double w0 = 2.0 * M_PI * center / kRate;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / sinW0);
    const double a = std::pow(10.0, p.gain / 40.0);
    const double a0 = 1.0 + alpha / a;
    const PeqLanes one{1, 1, 1, 1};
    s->b0 = one * static_cast<float>((1.0 + alpha * a) / a0);
    s->b1 = one * static_cast<float>((-2.0 * std::cos(w0)) / a0);
    s->b2 = one * static_cast<float>((1.0 - alpha * a) / a0);
    s->a1 = s->b1;
    s->a2 = one * static_cast<float>((1.0 - alpha / a) / a0);
}

// A band at 0 dB passes the signal unchanged once the ringing of its last move has died away.
bool PeqBank::Idle(const Filter& f) {
    const PeqStage& s = f.stage;
    return !f.used || (f.target.gain == 0.f && f.designed.gain == 0.f && s.z1[0] == 0.f && s.z1[1] == 0.f &&
                       s.z2[0] == 0.f && s.z2[1] == 0.f);
}

// Moves the band one block towards its target; the coefficients are made only when something moved.
void PeqBank::Advance(Filter& f) {
    const VornelPeqParams& t = f.target;
    if (f.designed.gain == t.gain && f.designed.center == t.center && f.designed.bandwidth == t.bandwidth)
        return;
    VornelPeqParams now = t;
    now.gain = f.designed.gain + std::clamp(t.gain - f.designed.gain, -kGainStep, kGainStep);
    Design(now, &f.stage);
    f.designed = now;
}

void PeqBank::Settle() {
    for (Filter& f : filters_) {
        if (!f.used)
            continue;
        const VornelPeqParams& t = f.target;
        if (f.designed.gain == t.gain && f.designed.center == t.center && f.designed.bandwidth == t.bandwidth)
            continue;
        Design(t, &f.stage);
        f.designed = t;
    }
}

void PeqBank::Process(float* data, int64_t frames) {
    std::array<Filter*, kSlots> active{};
    std::array<PeqStage, kSlots> stages;
    for (int64_t done = 0; done < frames;) {
        bool moving = false;
        int count = 0;
        for (Filter& f : filters_) {
            if (!f.used)
                continue;
            Advance(f);
            moving = moving || f.designed.gain != f.target.gain;
            if (!Idle(f))
                active[count++] = &f;
        }
        // While a band glides, one block at a time; once all are settled, the rest in one pass.
        const int64_t n = moving ? std::min(kBlock, frames - done) : frames - done;
        for (int k = 0; k < count; ++k)
            stages[k] = active[k]->stage;
        if (count > 0)
            PeqCascade(stages.data(), count, data + done * 2, n);
        for (int k = 0; k < count; ++k)
            active[k]->stage = stages[k];
        for (Filter& f : filters_) {
            const float limit =
                f.target.gain == 0.f && f.designed.gain == 0.f ? kSilentState : kDenormalGuard;
            Flush(f.stage.z1, limit);
            Flush(f.stage.z2, limit);
        }
        done += n;
    }
}
