#include "engine/core/itunes_gapless.h"

#include <gtest/gtest.h>

namespace {

TEST(ITunSmpb, ReadsDelayPaddingAndLength) {
    const auto gapless = ParseITunSmpb(" 00000000 00000840 000001CA 00000000001CDEF6 00000000 00000000 "
                                       "00000000 00000000 00000000 00000000 00000000 00000000");
    ASSERT_TRUE(gapless);
    EXPECT_EQ(gapless->delay, 0x840);
    EXPECT_EQ(gapless->padding, 0x1CA);
    EXPECT_EQ(gapless->samples, 0x1CDEF6);
    // Only the four words count, in either case of hex digit.
    const auto shortForm = ParseITunSmpb("0 400\t19a 10266");
    ASSERT_TRUE(shortForm);
    EXPECT_EQ(shortForm->delay, 1024);
    EXPECT_EQ(shortForm->padding, 410);
    EXPECT_EQ(shortForm->samples, 66150);
}

TEST(ITunSmpb, RefusesWhatIsNoGaplessRecord) {
    for (const char* text : {
             "",                                              // nothing
             " 00000000 00000840 000001CA",                   // three words
             " 00000000 00000840 000001CA 0000000000000000",  // no length
             " 00000000 0000084G 000001CA 00000000001CDEF6",  // not hex
             " 00000000 00000840 000001CA 10000000001CDEF6F", // a word of 17 digits
             " 00000000 00000840 000001CA FFFFFFFFFFFFFFFF",  // a length past any file's
             " 00000000 -0000840 000001CA 00000000001CDEF6",  // a sign
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseITunSmpb(text));
    }
}

} // namespace
