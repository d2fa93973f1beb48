/*
 * Checks that ParseCdaFile reads the track number and serial of a CD track file built by MakeCda,
 * and that it rejects bytes that are not one.
 */
#include "engine/cd/cda_file.h"
#include "engine/engine_test_support.h"

#include <gtest/gtest.h>

namespace {

using enginetest::Bytes;

TEST(CdaFile, ReadsTheTrackNumber) {
    CdaTrackFile file;
    ASSERT_TRUE(ParseCdaFile(Bytes(enginetest::MakeCda(7)), &file));
    EXPECT_EQ(file.track, 7);
    EXPECT_EQ(file.serial, 0x0a1b2c3du);
}

TEST(CdaFile, RejectsWhatIsNotATrackFile) {
    QByteArray wrongMagic = enginetest::MakeCda(2);
    wrongMagic[8] = 'X';
    // Rejected: empty input, a file cut to 43 bytes, a wrong byte at offset 8, and tracks 0 and
    // 100.
    const QByteArray cases[] = {QByteArray(), enginetest::MakeCda(2).left(43), wrongMagic,
                                enginetest::MakeCda(0), enginetest::MakeCda(100)};
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(ParseCdaFile(Bytes(bytes), nullptr));
}

} // namespace
