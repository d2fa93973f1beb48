#include "engine/core/peq.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRate = VORNEL_ENGINE_RATE;
// Gain moves at most this many dB per block of kBlock frames: 15 dB in about 25 ms.
constexpr int64_t kBlock = 32;
constexpr float kGainStep = 0.5f;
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
// the bandwidth given in octaves between the -3 dB points of the boost.
PeqBank::Coefs PeqBank::Design(const VornelPeqParams& p) {
    // A centre at or above Nyquist would fold over; keep it just below.
    const double center = std::min<double>(p.center, kRate * 0.49);
    const double octaves = p.bandwidth / 12.0;
    const double w0 = 2.0 * M_PI * center / kRate;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / sinW0);
    const double a = std::pow(10.0, p.gain / 40.0);
    const double a0 = 1.0 + alpha / a;
    Coefs c;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = (-2.0 * std::cos(w0)) / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    c.a1 = c.b1;
    c.a2 = (1.0 - alpha / a) / a0;
    return c;
}

void PeqBank::ProcessBlock(Filter& f, float* data, int64_t frames) {
    const Coefs c = f.coefs;
    double l1 = f.z1[0], l2 = f.z2[0], r1 = f.z1[1], r2 = f.z2[1];
    for (int64_t i = 0; i < frames; ++i) {
        // Transposed direct form II; both channels in one pass for the pipeline's sake.
        const double xl = data[i * 2], xr = data[i * 2 + 1];
        const double yl = c.b0 * xl + l1, yr = c.b0 * xr + r1;
        l1 = c.b1 * xl - c.a1 * yl + l2;
        r1 = c.b1 * xr - c.a1 * yr + r2;
        l2 = c.b2 * xl - c.a2 * yl;
        r2 = c.b2 * xr - c.a2 * yr;
        data[i * 2] = static_cast<float>(yl);
        data[i * 2 + 1] = static_cast<float>(yr);
    }
    // Denormals would make a silent tail cost a lot of CPU.
    auto flush = [](double v) { return std::fabs(v) < 1e-25 ? 0.0 : v; };
    f.z1[0] = flush(l1);
    f.z2[0] = flush(l2);
    f.z1[1] = flush(r1);
    f.z2[1] = flush(r2);
}

bool PeqBank::Settled(const Filter& f) {
    return f.currentGain == f.target.gain && f.designed.gain == f.target.gain &&
           f.designed.center == f.target.center && f.designed.bandwidth == f.target.bandwidth;
}

void PeqBank::Process(float* data, int64_t frames) {
    for (Filter& f : filters_) {
        if (!f.used)
            continue;
        int64_t done = 0;
        // Glide block by block while the gain moves, then run the rest in one pass.
        for (; done < frames && !Settled(f); done += kBlock) {
            const int64_t n = std::min(kBlock, frames - done);
            f.currentGain += std::clamp(f.target.gain - f.currentGain, -kGainStep, kGainStep);
            VornelPeqParams now = f.target;
            now.gain = f.currentGain;
            f.coefs = Design(now);
            f.designed = now;
            ProcessBlock(f, data + done * 2, n);
        }
        if (done >= frames)
            continue;
        if (f.target.gain == 0.f && f.z1[0] == 0.0 && f.z1[1] == 0.0 && f.z2[0] == 0.0 && f.z2[1] == 0.0)
            continue; // a flat band with no ringing state passes the signal unchanged
        ProcessBlock(f, data + done * 2, frames - done);
    }
}
