/*
 * Turns a file's ReplayGain values and the user's settings into a linear channel gain plus a
 * limiter flag: the mode picks album or track values, the other set fills a missing gain or peak,
 * the preamp is added, and a known peak caps the result.
 */
#include "playback/replay_gain_rule.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Amplitude decibels: 0 dB gives 1, 20 dB gives 10, -6 dB about 0.501.
float FromDb(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

} // namespace

TChannelGain ReplayGainFor(const lorvane::ReplayGainValues& values, const TReplayGainSettings& settings) {
    if (settings.mode == TReplayGainSettings::Off)
        return {};
    const bool album = settings.mode == TReplayGainSettings::Album ||
                       (settings.mode == TReplayGainSettings::Automatic && !settings.randomOrder);
    const auto& [firstGain, firstPeak] = album ? std::pair(values.albumGainDb, values.albumPeak)
                                               : std::pair(values.trackGainDb, values.trackPeak);
    const auto& [otherGain, otherPeak] = album ? std::pair(values.trackGainDb, values.trackPeak)
                                               : std::pair(values.albumGainDb, values.albumPeak);
    const bool useFirst = firstGain.has_value();
    const std::optional<double>& gainDb = useFirst ? firstGain : otherGain;
    // An album's peak is at least its track's: the track's is the best bound a file lacking it has.
    std::optional<double> peak = useFirst ? firstPeak : otherPeak;
    if (!peak || *peak <= 0)
        peak = useFirst ? otherPeak : firstPeak;

    TChannelGain result;
    // Untagged or non-finite gain: only the untagged preamp applies, and any boost above 1 asks
    // for the limiter.
    if (!gainDb || !std::isfinite(*gainDb)) {
        result.gain = FromDb(settings.preampUntaggedDb);
        result.limit = result.gain > 1.f;
        return result;
    }
    // Example: gain -3 dB with preamp +6 dB gives about 1.413; with peak 0.9 the cap 1/0.9, about
    // 1.111, wins, so gain times peak stays at 1.
    result.gain = FromDb(*gainDb + settings.preampDb);
    if (peak && std::isfinite(*peak) && *peak > 0)
        result.gain = std::min(result.gain, static_cast<float>(1.0 / *peak));
    else
        result.limit = result.gain > 1.f;
    return result;
}
