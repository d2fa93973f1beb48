#pragma once

#include <optional>
#include <string>

namespace lorvane {

// The text forms of ReplayGain values in tags.

// A gain as taggers write it: "-3.21 dB", "-3.21", "+1.5dB", with any blanks around the sign,
// the number and the unit. nullopt for anything else, and for values no real gain has (not a
// number, beyond +-64 dB).
std::optional<double> ParseGainText(const std::string& text);
// A peak as a linear sample value ("0.987654"); nullopt for anything else, for a negative value
// and for one beyond +24 dB over full scale.
std::optional<double> ParsePeakText(const std::string& text);
// The value when it is one a real peak can have (as ParsePeakText judges), else nullopt.
std::optional<double> PlausiblePeak(double peak);
// An Opus R128 gain (RFC 7845 section 5.2.1: a signed Q7.8 integer in 1/256 dB, towards
// -23 LUFS) on the ReplayGain scale (towards -18 LUFS, so 5 dB higher).
std::optional<double> ParseR128GainText(const std::string& text);

// What a scan writes: "-3.21 dB" (two decimals, sign only when negative), "0.987654".
std::string FormatGainText(double gainDb);
std::string FormatPeakText(double peak);
// A ReplayGain-scale gain as an Opus R128 value.
std::string FormatR128GainText(double gainDb);

} // namespace lorvane
