#include "engine/core/peq_cascade.h"

#include <algorithm>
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

// Stereo fills only half a vector. Here lanes 2 and 3 run the second half of the cascade a few
// frames behind the first half in lanes 0 and 1, so each vector operation does two stages' work: the same
// operations on each lane as Run, in half the instructions. Stage k pairs with stage k + P (a
// pass-through stage when count is odd).
template <int P>
[[gnu::always_inline]] inline void RunPaired(PeqStage* __restrict stages, int count, float* __restrict data,
                                             int64_t frames) {
    PeqLanes b0[P], b1[P], b2[P], a1[P], a2[P], z1[P], z2[P];
    const PeqStage passThrough{};
    for (int k = 0; k < P; ++k) {
        const PeqStage& lo = stages[k];
        const PeqStage& hi = k + P < count ? stages[k + P] : passThrough;
        b0[k] = PeqLanes{lo.b0[0], lo.b0[1], hi.b0[0], hi.b0[1]};
        b1[k] = PeqLanes{lo.b1[0], lo.b1[1], hi.b1[0], hi.b1[1]};
        b2[k] = PeqLanes{lo.b2[0], lo.b2[1], hi.b2[0], hi.b2[1]};
        a1[k] = PeqLanes{lo.a1[0], lo.a1[1], hi.a1[0], hi.a1[1]};
        a2[k] = PeqLanes{lo.a2[0], lo.a2[1], hi.a2[0], hi.a2[1]};
        z1[k] = PeqLanes{lo.z1[0], lo.z1[1], hi.z1[0], hi.z1[1]};
        z2[k] = PeqLanes{lo.z2[0], lo.z2[1], hi.z2[0], hi.z2[1]};
    }
    const auto step = [&](PeqLanes x) {
#pragma GCC unroll 16
        for (int k = 0; k < P; ++k) {
            const PeqLanes y = b0[k] * x + z1[k];
            z1[k] = b1[k] * x - a1[k] * y + z2[k];
            z2[k] = b2[k] * x - a2[k] * y;
            x = y;
        }
        return x;
    };
    // One half keeps its state through a step that has nothing to give it.
    const auto keep = [&](const PeqLanes* savedZ1, const PeqLanes* savedZ2, bool lowHalf) {
        for (int k = 0; k < P; ++k) {
            z1[k] = lowHalf ? PeqLanes{savedZ1[k][0], savedZ1[k][1], z1[k][2], z1[k][3]}
                            : PeqLanes{z1[k][0], z1[k][1], savedZ1[k][2], savedZ1[k][3]};
            z2[k] = lowHalf ? PeqLanes{savedZ2[k][0], savedZ2[k][1], z2[k][2], z2[k][3]}
                            : PeqLanes{z2[k][0], z2[k][1], savedZ2[k][2], savedZ2[k][3]};
        }
    };
    PeqLanes savedZ1[P], savedZ2[P];
    const auto save = [&] {
        for (int k = 0; k < P; ++k)
            savedZ1[k] = z1[k], savedZ2[k] = z2[k];
    };
    // The second half runs kLag frames behind, reading the first half's output back from data:
    // consecutive frames then do not wait on each other and the processor overlaps them.
    constexpr int64_t kLag = 4;
    const int64_t head = std::min(kLag, frames);
    for (int64_t i = 0; i < head; ++i) { // the second half has nothing yet
        save();
        const PeqLanes out = step(PeqLanes{data[i * 2], data[i * 2 + 1], 0, 0});
        keep(savedZ1, savedZ2, false);
        data[i * 2] = out[0];
        data[i * 2 + 1] = out[1];
    }
    for (int64_t i = kLag; i < frames; ++i) {
        const int64_t j = i - kLag;
        const PeqLanes out = step(PeqLanes{data[i * 2], data[i * 2 + 1], data[j * 2], data[j * 2 + 1]});
        data[j * 2] = out[2];
        data[j * 2 + 1] = out[3];
        data[i * 2] = out[0];
        data[i * 2 + 1] = out[1];
    }
    for (int64_t i = std::max<int64_t>(frames - kLag, 0); i < frames; ++i) { // the first half is done
        save();
        const PeqLanes out = step(PeqLanes{0, 0, data[i * 2], data[i * 2 + 1]});
        keep(savedZ1, savedZ2, true);
        data[i * 2] = out[2];
        data[i * 2 + 1] = out[3];
    }
    for (int k = 0; k < P; ++k) {
        stages[k].z1 = PeqLanes{z1[k][0], z1[k][1], 0, 0};
        stages[k].z2 = PeqLanes{z2[k][0], z2[k][1], 0, 0};
        if (k + P < count) {
            stages[k + P].z1 = PeqLanes{z1[k][2], z1[k][3], 0, 0};
            stages[k + P].z2 = PeqLanes{z2[k][2], z2[k][3], 0, 0};
        }
    }
}

// Inlined too, or the clones below would share one copy built for the default processor.
template <int... N>
[[gnu::always_inline]] inline void Dispatch(std::integer_sequence<int, N...>, PeqStage* stages, int count,
                                            float* data, int64_t frames) {
    ((count == N + 1 ? Run<N + 1>(stages, data, frames) : void()), ...);
}

template <int... N>
[[gnu::always_inline]] inline void DispatchPaired(std::integer_sequence<int, N...>, PeqStage* stages,
                                                  int count, float* data, int64_t frames) {
    const int pairs = (count + 1) / 2;
    ((pairs == N + 1 ? RunPaired<N + 1>(stages, count, data, frames) : void()), ...);
}

} // namespace

// Fused multiply-adds where the processor has them (most since 2013), and with AVX-512 enough
// registers to hold every stage's state; plain SSE2 elsewhere.
// ThreadSanitizer instruments the clones' resolver, which runs while the module is being relocated,
// before the sanitizer's own entry points are bound: such builds keep the plain version.
#if defined(__SANITIZE_THREAD__)
#define VORNEL_PEQ_CLONES
#else
#define VORNEL_PEQ_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
VORNEL_PEQ_CLONES void PeqCascade(PeqStage* stages, int count, float* data, int64_t frames) {
    // Pairing pays once there are a few stages to share the vectors.
    if (count >= 4 && frames > 0)
        DispatchPaired(std::make_integer_sequence<int, kPeqMaxStages / 2>{}, stages, count, data, frames);
    else
        Dispatch(std::make_integer_sequence<int, kPeqMaxStages>{}, stages, count, data, frames);
}
