/*
 * Tests SmfTiming on MIDI files built by the test support. Parse must succeed before
 * LengthSeconds, SecondsToTick and TickToSeconds give meaningful answers. Timing follows tempo
 * changes, an RMID RIFF wrapper is unwrapped to its SMF bytes, and damaged input is either
 * rejected or cut short.
 */
#include "engine/engine_test_support.h"
#include "engine/midi/smf_timing.h"

#include <gtest/gtest.h>

namespace {

using enginetest::Bytes;

TEST(SmfTiming, LengthFollowsTheTempoMap) {
    SmfTiming timing;
    ASSERT_TRUE(timing.Parse(Bytes(enginetest::MakeMidi(4))));
    // Four half-second notes at 120 bpm, then four one-second notes at 60 bpm.
    EXPECT_NEAR(timing.LengthSeconds(), 6.0, 1e-9);
    // The division is 96 ticks a beat: four beats take 2 s at 120 bpm (384 ticks), then the 60 bpm
    // part adds one beat in the next second (480).
    EXPECT_EQ(timing.SecondsToTick(2.0), 384);
    EXPECT_EQ(timing.SecondsToTick(3.0), 480);
    EXPECT_NEAR(timing.TickToSeconds(480), 3.0, 1e-9);
}

TEST(SmfTiming, RiffMidiIsUnwrapped) {
    const QByteArray smf = enginetest::MakeMidi(2);
    QByteArray rmi("RIFF");
    // The RIFF size counts the RMID tag, the 8-byte data chunk header and the SMF itself.
    enginetest::Le(&rmi, uint32_t(4 + 8 + smf.size()), 4);
    rmi.append("RMID");
    rmi.append("data");
    enginetest::Le(&rmi, uint32_t(smf.size()), 4);
    rmi.append(smf);
    SmfTiming timing;
    ASSERT_TRUE(timing.Parse(Bytes(rmi)));
    EXPECT_NEAR(timing.LengthSeconds(), 3.0, 1e-9);
    EXPECT_EQ(timing.SmfBytes(), Bytes(smf));
}

TEST(SmfTiming, DamagedFilesAreRejectedOrCutWithoutReadingPastTheEnd) {
    const QByteArray good = enginetest::MakeMidi(4);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool parses;
    };
    QByteArray hugeLength = good;
    // Byte 18 is the top byte of the first track's length, after the 14-byte header and the MTrk
    // tag.
    hugeLength[18] = char(0x7f); // track length far beyond the file
    // Zero division overwrites bytes 12-13, the header's division field, with zeros.
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"not midi", QByteArray("RIFFxxxxWAVEfmt "), false},
        {"header only", good.left(14), false},
        {"cut inside the track", good.left(good.size() / 2), true},
        {"track length beyond the file", hugeLength, true},
        {"zero division", good.left(12) + QByteArray(2, '\0') + good.mid(14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmfTiming timing;
        EXPECT_EQ(timing.Parse(Bytes(c.bytes)), c.parses);
        // Whether Parse succeeds or fails, the length must never go negative.
        EXPECT_GE(timing.LengthSeconds(), 0.0);
    }
}

} // namespace
