#include "engine/core/peq_cascade.h"

#include <utility>

namespace {

// With the number of stages fixed the loops unroll and every stage's state stays in registers;
// all stages run on a frame before the next one starts, so the processor overlaps their
// recursions instead of waiting on one stage at a time.
template <int N>
[[gnu::always_inline]] inline void Run(PeqStage* __restrict stages, float* __restrict data, int64_t frames) {
    PeqLanes b0[N], b1[N], b2[N], a1[N], a2[N], z1[N], z2[N];
    for (int k = 0; k < N; ++k) {
        const PeqStage& s = stages[k];
        b0[k] = s.b0, b1[k] = s.b1, b2[k] = s.b2, a1[k] = s.a1, a2[k] = s.a2;
        z1[k] = s.z1, z2[k] = s.z2;
    }
    for (int64_t i = 0; i < frames; ++i) {
        PeqLanes x{data[i * 2], data[i * 2 + 1], 0, 0};
#pragma GCC unroll 16
        for (int k = 0; k < N; ++k) {
            // Transposed direct form II.
            const PeqLanes y = b0[k] * x + z1[k];
            z1[k] = b1[k] * x - a1[k] * y + z2[k];
            z2[k] = b2[k] * x - a2[k] * y;
            x = y;
        }
        data[i * 2] = x[0];
        data[i * 2 + 1] = x[1];
    }
    for (int k = 0; k < N; ++k) {
        stages[k].z1 = z1[k];
        stages[k].z2 = z2[k];
    }
}

// Inlined too, or the clones below would share one copy built for the default processor.
template <int... N>
[[gnu::always_inline]] inline void Dispatch(std::integer_sequence<int, N...>, PeqStage* stages, int count,
                                            float* data, int64_t frames) {
    ((count == N + 1 ? Run<N + 1>(stages, data, frames) : void()), ...);
}

} // namespace

// Fused multiply-adds where the processor has them (most since 2013), and with AVX-512 enough
// registers to hold every stage's state; plain SSE2 elsewhere.
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"))) void
PeqCascade(PeqStage* stages, int count, float* data, int64_t frames) {
    Dispatch(std::make_integer_sequence<int, kPeqMaxStages>{}, stages, count, data, frames);
}
