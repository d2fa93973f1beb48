#pragma once

#include "engine/core/peq_cascade.h"
#include "engine/engine_abi.h"

#include <array>
#include <cstdint>

// Up to sixteen RBJ peaking biquads per stereo channel, at the engine's output rate. A gain change
// glides block by block: a sudden jump in the coefficients clicks.
class PeqBank {
public:
    static constexpr int kSlots = kPeqMaxStages;

    uint32_t Add(); // handle 1..16, 0 when full
    bool Remove(uint32_t handle);
    bool Set(uint32_t handle, const VornelPeqParams& params);
    bool Get(uint32_t handle, VornelPeqParams* params) const;
    void Process(float* interleavedStereo, int64_t frames);
    // Every band takes its target at once: for a channel not heard yet, whose first frames must
    // sound as the equalizer stands, not glide into it.
    void Settle();

private:
    struct Filter {
        bool used = false;
        VornelPeqParams target{1000.f, 12.f, 0.f};
        VornelPeqParams designed{0.f, 0.f, 0.f}; // what stage's coefficients were made for
        PeqStage stage;
    };
    static void Design(const VornelPeqParams& params, PeqStage* stage);
    static bool Idle(const Filter& f);
    void Advance(Filter& f);

    std::array<Filter, kSlots> filters_{};
};
