#pragma once

#include "engine/engine_abi.h"

#include <array>
#include <cstdint>

// Up to sixteen RBJ peaking biquads per stereo channel, at the engine's output rate. Parameter
// changes glide over a few milliseconds: a sudden jump in the coefficients clicks.
class PeqBank {
public:
    static constexpr int kSlots = 16;

    uint32_t Add();                                 // handle 1..16, 0 when full
    bool Remove(uint32_t handle);
    bool Set(uint32_t handle, const VornelPeqParams& params);
    bool Get(uint32_t handle, VornelPeqParams* params) const;
    void Process(float* interleavedStereo, int64_t frames);

private:
    struct Coefs {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct Filter {
        bool used = false;
        VornelPeqParams target{1000.f, 12.f, 0.f};
        float currentGain = 0.f; // glides towards target.gain
        VornelPeqParams designed{0.f, 0.f, 0.f};
        Coefs coefs;
        double z1[2] = {0, 0};
        double z2[2] = {0, 0};
    };
    static Coefs Design(const VornelPeqParams& params);
    static bool Settled(const Filter& f);
    void ProcessBlock(Filter& f, float* data, int64_t frames);

    std::array<Filter, kSlots> filters_{};
};
