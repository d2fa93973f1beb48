#pragma once

#include <array>

// The ten bands of the graphic equalizer, index 0 = band 1.
struct TEqBand {
    float center;    // Hz
    float bandwidth; // semitones
};

inline constexpr std::array<TEqBand, 10> kEqBands = {{
    {80.f, 4.f},
    {170.f, 4.f},
    {310.f, 4.f},
    {600.f, 4.f},
    {1000.f, 5.f},
    {3000.f, 6.f},
    {6000.f, 5.f},
    {10000.f, 4.f},
    {12000.f, 3.f},
    {16000.f, 4.f},
}};

// Slider position 0..30 (top = 0) to the value EngineSetBand takes, and that value to dB.
inline constexpr int EqValueFromSlider(int position) {
    return 30 - position;
}
inline constexpr float EqGainFromValue(int value) {
    return static_cast<float>(value - 15);
}
