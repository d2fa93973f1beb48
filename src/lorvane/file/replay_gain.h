#pragma once

#include <optional>
#include <string>

namespace lorvane {

// A file's ReplayGain values as its tags hold them, each on the ReplayGain 2.0 scale (gains in dB
// towards -18 LUFS, peaks as linear sample values, 1.0 = full scale); absent where the file has none.
struct ReplayGainValues {
    std::optional<double> trackGainDb;
    std::optional<double> trackPeak;
    std::optional<double> albumGainDb;
    std::optional<double> albumPeak;

    bool operator==(const ReplayGainValues&) const = default;
};

// The values of the file at path, from whichever of its tags holds them; all absent for a file
// that cannot be read or holds none.
ReplayGainValues ReadReplayGain(const std::string& path);

} // namespace lorvane
