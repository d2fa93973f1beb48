#pragma once

#include <cstdint>

// Lane 0 is left, 1 is right, 2 and 3 idle: one vector operation serves both channels.
using PeqLanes = float __attribute__((vector_size(16)));

// One biquad for both channels; the coefficients repeat across the lanes.
struct PeqStage {
    PeqLanes b0{1, 1, 1, 1}, b1{}, b2{}, a1{}, a2{};
    PeqLanes z1{}, z2{};
};

inline constexpr int kPeqMaxStages = 16;

// Runs interleaved stereo through stages[0..count) in turn, count at most kPeqMaxStages, and
// leaves each stage's state where the next call goes on from.
void PeqCascade(PeqStage* stages, int count, float* interleavedStereo, int64_t frames);
