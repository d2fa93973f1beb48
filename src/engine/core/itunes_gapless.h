#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The gapless figures iTunes-style AAC encoders leave in an MP4 freeform atom
// (----:com.apple.iTunes:iTunSMPB), as FFmpeg hands its text on: space-separated hex words, of
// which the second is the encoder delay, the third the padding and the fourth the original length,
// all in samples.
struct ITunesGapless {
    int64_t delay = 0;
    int64_t padding = 0;
    int64_t samples = 0;
};

// nullopt unless the text has at least four hex words, none longer than 16 digits, and a length.
std::optional<ITunesGapless> ParseITunSmpb(std::string_view text);
