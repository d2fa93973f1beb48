#include "engine/core/peq.h"
#include "playback/eq_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Gain in dB that bank gives a steady sine of freq (after the filters and the gain glide settle).
double MeasuredGainDb(PeqBank& bank, double freq) {
    const int64_t frames = 44100;
    std::vector<float> signal(frames * 2);
    for (int64_t i = 0; i < frames; ++i)
        signal[i * 2] = signal[i * 2 + 1] = float(0.25 * std::sin(2 * M_PI * freq * double(i) / 44100.0));
    std::vector<float> out = signal;
    bank.Process(out.data(), frames);
    double in = 0, got = 0;
    for (int64_t i = frames / 2; i < frames; ++i) {
        in += double(signal[i * 2]) * signal[i * 2];
        got += double(out[i * 2]) * out[i * 2];
    }
    return 10 * std::log10(got / in);
}

uint32_t AddBand(PeqBank& bank, size_t band, float gain) {
    const uint32_t handle = bank.Add();
    EXPECT_TRUE(bank.Set(handle, {kEqBands[band].center, kEqBands[band].bandwidth, gain}));
    return handle;
}

TEST(PeqBank, EveryBandReachesItsGainAtItsCentreAndStaysFlatTwoOctavesAway) {
    for (size_t band = 0; band < kEqBands.size(); ++band) {
        for (float gain : {-15.f, -6.f, 6.f, 12.f, 15.f}) {
            SCOPED_TRACE(testing::Message() << "band " << band + 1 << " gain " << gain);
            PeqBank bank;
            AddBand(bank, band, gain);
            EXPECT_NEAR(MeasuredGainDb(bank, kEqBands[band].center), gain, 0.5);
            const double below = kEqBands[band].center / 4;
            const double above = kEqBands[band].center * 4;
            PeqBank fresh;
            AddBand(fresh, band, gain);
            EXPECT_NEAR(MeasuredGainDb(fresh, below), 0.0, 1.0);
            if (above < 20000) {
                PeqBank again;
                AddBand(again, band, gain);
                EXPECT_NEAR(MeasuredGainDb(again, above), 0.0, 1.0);
            }
        }
    }
}

TEST(PeqBank, GainChangeGlidesInsteadOfJumping) {
    PeqBank bank;
    const uint32_t handle = AddBand(bank, 4, 0.f);
    const int64_t frames = 4410;
    std::vector<float> signal(frames * 2);
    for (int64_t i = 0; i < frames; ++i)
        signal[i * 2] = signal[i * 2 + 1] = float(0.5 * std::sin(2 * M_PI * 1000 * double(i) / 44100.0));
    std::vector<float> warm = signal;
    bank.Process(warm.data(), frames);
    bank.Set(handle, {1000.f, 5.f, 15.f});
    std::vector<float> out = signal;
    bank.Process(out.data(), frames);
    // A sudden +15 dB would leap by more than 0.4 between neighbouring samples of this tone.
    double largestStep = 0;
    for (int64_t i = 1; i < frames; ++i)
        largestStep = std::max(largestStep, double(std::fabs(out[i * 2] - out[(i - 1) * 2])));
    const double toneStep = 0.5 * 2 * M_PI * 1000 / 44100.0 * std::pow(10, 15 / 20.0);
    EXPECT_LT(largestStep, toneStep * 1.1);
    double sum = 0;
    for (int64_t i = frames / 2; i < frames; ++i)
        sum += double(out[i * 2]) * out[i * 2];
    EXPECT_NEAR(std::sqrt(sum / double(frames - frames / 2)), 0.5 / std::sqrt(2) * std::pow(10, 15 / 20.0),
                0.2);
}

std::vector<float> Tone(double freq, double amplitude, int64_t frames, int64_t offset = 0) {
    std::vector<float> out(frames * 2);
    for (int64_t i = 0; i < frames; ++i)
        out[i * 2] = out[i * 2 + 1] =
            float(amplitude * std::sin(2 * M_PI * freq * double(i + offset) / 44100.0));
    return out;
}

double LargestStep(const std::vector<float>& interleaved, int channel) {
    double largest = 0;
    for (size_t i = 2 + channel; i < interleaved.size(); i += 2)
        largest = std::max(largest, double(std::fabs(interleaved[i] - interleaved[i - 2])));
    return largest;
}

// A band moving while a tone plays, at its centre or far below it: the output may change from
// sample to sample no faster than the tone itself can at the louder of the two gains. A band whose
// coefficients jumped would step far beyond that where the jump lands, most of all under a low tone
// while a high band moves.
TEST(PeqBank, MovingABandNeverClicks) {
    const struct {
        size_t band;
        double tone;
        float from, to;
    } moves[] = {
        {0, 80, 0.f, 15.f},    {4, 1000, -15.f, 15.f}, {4, 1000, 12.f, 0.f},   {9, 200, -15.f, 15.f},
        {9, 200, 15.f, -15.f}, {7, 100, 0.f, -15.f},   {5, 3000, 15.f, -15.f},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "band " << move.band + 1 << " tone " << move.tone << " Hz "
                                        << move.from << " -> " << move.to);
        const double amplitude = 0.1;
        PeqBank bank;
        const uint32_t handle = AddBand(bank, move.band, move.from);
        // Settle first so only the move itself is measured; odd lengths cross block edges.
        const int64_t warmFrames = 44100 + 17;
        std::vector<float> warm = Tone(move.tone, amplitude, warmFrames);
        bank.Process(warm.data(), warmFrames);
        ASSERT_TRUE(bank.Set(handle, {kEqBands[move.band].center, kEqBands[move.band].bandwidth, move.to}));
        std::vector<float> out = Tone(move.tone, amplitude, 22050, warmFrames);
        for (int64_t done = 0; done < 22050; done += 1001)
            bank.Process(out.data() + done * 2, std::min<int64_t>(1001, 22050 - done));
        const double loudest = amplitude * std::pow(10, std::max(move.from, move.to) / 20.0);
        const double toneStep = loudest * 2 * std::sin(M_PI * move.tone / 44100.0);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT(LargestStep(out, channel), toneStep * 1.2);
    }
}

// Flat bands must not colour the signal even by rounding: before any move, and once a band that
// moved back to 0 dB has rung out.
TEST(PeqBank, FlatBandsLeaveTheSignalBitExact) {
    PeqBank bank;
    for (size_t band = 0; band < kEqBands.size(); ++band)
        AddBand(bank, band, 0.f);
    const std::vector<float> tone = Tone(997, 0.3, 4410);
    std::vector<float> out = tone;
    bank.Process(out.data(), 4410);
    EXPECT_EQ(out, tone);
    bank.Set(5, {kEqBands[4].center, kEqBands[4].bandwidth, 9.f});
    std::vector<float> moved = Tone(997, 0.3, 44100);
    bank.Process(moved.data(), 44100);
    bank.Set(5, {kEqBands[4].center, kEqBands[4].bandwidth, 0.f});
    std::vector<float> silence(44100 * 2, 0.f);
    bank.Process(silence.data(), 44100);
    out = tone;
    bank.Process(out.data(), 4410);
    EXPECT_EQ(out, tone);
}

// However many bands are on, the bank must equal its bands applied one after another.
TEST(PeqBank, ManyBandsEqualTheirBandsOneAfterAnother) {
    std::vector<float> noise(8000 * 2);
    uint32_t seed = 7;
    for (float& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = float(int32_t(seed) / 2147483648.0 * 0.2);
    }
    for (int count : {2, 3, 5, 10, PeqBank::kSlots}) {
        SCOPED_TRACE(count);
        PeqBank together;
        std::vector<float> joint = noise, chained = noise;
        for (int band = 0; band < count; ++band) {
            const VornelPeqParams params{60.f * float(band + 1) * float(band + 1), 4.f,
                                         band % 2 ? 6.f : -9.f};
            ASSERT_TRUE(together.Set(together.Add(), params));
            PeqBank alone;
            ASSERT_TRUE(alone.Set(alone.Add(), params));
            alone.Process(chained.data(), 8000);
        }
        together.Process(joint.data(), 8000);
        double largest = 0;
        for (size_t i = 0; i < joint.size(); ++i)
            largest = std::max(largest, double(std::fabs(joint[i] - chained[i])));
        EXPECT_LT(largest, 1e-4);
    }
}

TEST(PeqBank, CentreAboveNyquistIsClampedAndStaysStable) {
    PeqBank bank;
    const uint32_t handle = bank.Add();
    ASSERT_TRUE(bank.Set(handle, {30000.f, 4.f, 15.f}));
    std::vector<float> noise(44100 * 2);
    uint32_t seed = 1;
    for (float& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = float(int32_t(seed) / 2147483648.0 * 0.3);
    }
    bank.Process(noise.data(), 44100);
    for (float v : noise)
        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 10.f);
}

TEST(PeqBank, HandlesAreCheckedAndSlotsRunOut) {
    PeqBank bank;
    VornelPeqParams params{};
    EXPECT_FALSE(bank.Set(0, params));
    EXPECT_FALSE(bank.Get(3, &params));
    for (int i = 0; i < PeqBank::kSlots; ++i)
        EXPECT_NE(bank.Add(), 0u);
    EXPECT_EQ(bank.Add(), 0u);
    EXPECT_TRUE(bank.Remove(5));
    EXPECT_FALSE(bank.Remove(5));
    EXPECT_EQ(bank.Add(), 5u);
}

} // namespace
