/*
 * Checks ReplayGainFor against a table of tag sets and settings. The rows cover which gain each
 * mode picks: track, album, or automatic by play order. They also cover how the pre-amps for
 * tagged and untagged files add in, how a stored peak caps the gain at 1 / peak, and when the
 * result asks for the limiter instead. Each row is traced by name, so a failure names its case.
 */
#include "playback/replay_gain_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Converts decibels to a linear amplitude factor as 10^(dB/20): -6 dB gives about 0.501, +6 dB
// about 1.995.
float Db(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

TEST(ReplayGainRule, ModesValuesPreampAndPeak) {
    lorvane::ReplayGainValues both;
    both.trackGainDb = -6.0;
    both.trackPeak = 0.4;
    both.albumGainDb = -3.0;
    both.albumPeak = 0.9;
    lorvane::ReplayGainValues trackOnly;
    trackOnly.trackGainDb = -2.0;
    trackOnly.trackPeak = 0.5;
    // Has a track gain but no peak, so nothing caps it: the rows below expect a boost from it to
    // ask for the limiter while a cut does not.
    lorvane::ReplayGainValues gainWithoutPeak;
    gainWithoutPeak.trackGainDb = 4.0;
    const lorvane::ReplayGainValues none;
    using S = TReplayGainSettings;
    struct Case {
        std::string name;
        lorvane::ReplayGainValues values;
        S settings;
        TChannelGain expected;
    };
    // Settings read as {mode, pre-amp for tagged files, pre-amp for untagged files, random order},
    // and expected results as {linear gain, limiter}. The "album" row sets random order yet still
    // gets the album gain, so only automatic mode looks at the order. In the last row, 4 dB plus a
    // -6 dB pre-amp leaves -2 dB.
    const std::vector<Case> cases = {
        {"off", both, {S::Off, 10, 10, false}, {1.f, false}},
        {"track", both, {S::Track, 0, 0, false}, {Db(-6), false}},
        {"album", both, {S::Album, 0, 0, true}, {Db(-3), false}},
        {"automatic in order takes the album", both, {S::Automatic, 0, 0, false}, {Db(-3), false}},
        {"automatic in random order takes the track", both, {S::Automatic, 0, 0, true}, {Db(-6), false}},
        {"album mode without album values takes the track's",
         trackOnly,
         {S::Album, 0, 0, false},
         {Db(-2), false}},
        {"pre-amp of tagged files", both, {S::Track, 3, -9, false}, {Db(-3), false}},
        // -3 + 12 = +9 dB, but the album peak 0.9 allows only 1 / 0.9.
        {"the peak keeps the gain below clipping", both, {S::Album, 12, 0, false}, {1.f / 0.9f, false}},
        {"untagged: its own pre-amp", none, {S::Track, 6, -4, false}, {Db(-4), false}},
        {"untagged boost asks for the limiter", none, {S::Album, 0, 5, false}, {Db(5), true}},
        {"a boost without a peak asks for the limiter",
         gainWithoutPeak,
         {S::Track, 0, 0, false},
         {Db(4), true}},
        {"a cut without a peak needs none", gainWithoutPeak, {S::Track, -6, 0, false}, {Db(-2), false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TChannelGain gain = ReplayGainFor(c.values, c.settings);
        // Compared with a tolerance because Db rounds a double power to float.
        EXPECT_NEAR(gain.gain, c.expected.gain, 1e-5f);
        EXPECT_EQ(gain.limit, c.expected.limit);
    }
}

} // namespace
