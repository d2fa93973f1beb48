#pragma once

#include <string>

#include "lorvane/file/replay_gain.h"

namespace lorvane {

// How writing a file's ReplayGain values went.
enum class ReplayGainWriteStatus {
    Written,
    NoTagForFormat, // the file's format has no tag that carries the values (WMA, WAV, MP4, ...)
    Unreadable,     // the file cannot be read, or not as its format
    SaveFailed,     // the save failed (the file keeps its old bytes)
};

struct ReplayGainWriteResult {
    ReplayGainWriteStatus status = ReplayGainWriteStatus::Written;
    std::string detail; // for a failure: what went wrong, in English, for logs and vornelctl
    bool ok() const { return status == ReplayGainWriteStatus::Written; }
};

// Writes the present values as ReplayGain 2.0 fields ("-3.21 dB", "0.987654") in the tag the
// file's format uses for them, through an atomic save that leaves the audio bytes as they are:
// TXXX frames of the ID3v2 tag of an MPEG file; the Vorbis comment of a FLAC or Ogg Vorbis file;
// R128_TRACK_GAIN and R128_ALBUM_GAIN of an Ogg Opus file (RFC 7845 section 5.2.1; it has no
// place for peaks); the APEv2 tag of Monkey's Audio, WavPack, Musepack and TTA files. Absent
// values leave their fields as they are.
ReplayGainWriteResult WriteReplayGain(const std::string& path, const ReplayGainValues& values);

} // namespace lorvane
