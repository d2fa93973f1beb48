#pragma once

#include <functional>
#include <memory>
#include <string>

#include <ebur128.h>

namespace loudness {

// The EBU R128 measurement of one file: its integrated loudness and true peak, and the meter
// state that an album's loudness is computed from (the gating runs over all of an album's blocks,
// not over its tracks' figures).
struct TrackMeasurement {
    struct StateDeleter {
        void operator()(ebur128_state* state) const;
    };

    bool ok = false;
    std::string error;         // why the file could not be measured, in English
    std::string album;         // the file's album tag, empty when it has none
    double integratedLufs = 0; // -infinity for a file with nothing above the absolute gate
    double truePeak = 0;       // linear, 1.0 = full scale, the highest of all channels
    std::unique_ptr<ebur128_state, StateDeleter> state;
};

// Decodes the file's best audio stream with FFmpeg at its own sample rate and channel layout and
// runs it through an EBU R128 meter (integrated loudness, true peak). Stops early, with an error,
// once cancelled answers true (asked once per packet).
// Silences FFmpeg's own messages on stderr for the rest of the process (a command-line tool whose
// output is its report); the outcome of each file is reported anyway.
void QuietDecoderLog();

TrackMeasurement MeasureTrack(const std::string& path, const std::function<bool()>& cancelled);

} // namespace loudness
