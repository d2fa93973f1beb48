#pragma once

#include <optional>
#include <string>

#include "lorvane/toolkit/byte_source.h"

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
//
// The file's content decides where to look: a FLAC file's Vorbis comment; an Ogg Vorbis file's
// comment header; an Ogg Opus file's OpusTags (R128_TRACK_GAIN and R128_ALBUM_GAIN, moved to the
// ReplayGain scale; the header's output gain is the decoder's business and is not added); any
// other file's ID3v2 tag (TXXX "REPLAYGAIN_*" frames, then RVA2 "track" and "album" frames) and
// APEv2 tag, the APEv2 tag first in a Monkey's Audio file. Each value comes from the first place
// that holds it in a usable form.
ReplayGainValues ReadReplayGain(const std::string& path);
ReplayGainValues ReadReplayGain(const ByteSource& source);

} // namespace lorvane
