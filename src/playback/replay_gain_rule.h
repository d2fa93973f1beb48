#pragma once

#include "lorvane/file/replay_gain.h"

// The ReplayGain options as the engine applies them.
struct TReplayGainSettings {
    enum Mode { Off = 0, Track = 1, Album = 2, Automatic = 3 }; // Automatic: album in order, track in random
    int mode = Automatic;
    int preampDb = 0;         // files with values
    int preampUntaggedDb = 0; // files without
    bool randomOrder = false; // the followed list plays in random order

    bool operator==(const TReplayGainSettings&) const = default;
};

// One channel's gain: linear, and whether the engine's limiter must keep it below full scale.
struct TChannelGain {
    float gain = 1.f;
    bool limit = false;

    bool operator==(const TChannelGain&) const = default;
};

// The gain a file gets from its values under settings. Album mode takes the track values of a file
// without album values (and track mode the album values of one without track values); the peak keeps
// gain * peak <= 1. Where a boost meets no known peak the limiter is asked for instead of a clip.
TChannelGain ReplayGainFor(const lorvane::ReplayGainValues& values, const TReplayGainSettings& settings);
