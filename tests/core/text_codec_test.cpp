/*
 * Tests the text codec helpers: decoding that keeps valid UTF-8 and otherwise uses the legacy code
 * page, refusing an unknown code page name, line splitting, and the UTF-8 check.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(TextCodec, ValidUtf8IsTakenAsIt) {
    EXPECT_EQ(DecodeLegacyText(QByteArray("\xD0\x96\xD1\x83\xD0\xBA")), QString::fromUtf8("Жук"));
}

TEST(TextCodec, OtherBytesUseTheLegacyCodePage) {
    // "Жук" in windows-1251.
    EXPECT_EQ(DecodeLegacyText(QByteArray("\xC6\xF3\xEA")), QString::fromUtf8("Жук"));
}

TEST(TextCodec, UnknownCodePageIsRefused) {
    EXPECT_FALSE(SetLegacyCodePage("no-such-code-page"));
    EXPECT_EQ(LegacyCodePage(), "windows-1251");
}

TEST(TextCodec, LineSplittingDropsLoneCarriageReturns) {
    // CR LF and LF end lines, a lone CR is dropped so c and d join, and a final terminator adds no
    // empty line.
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd\r\n"), (QStringList{"a", "b", "cd"}));
    EXPECT_EQ(SplitTextLines(""), QStringList{});
}

TEST(TextCodec, Utf8Validity) {
    EXPECT_TRUE(IsValidUtf8(QByteArray()));
    EXPECT_TRUE(IsValidUtf8(QByteArray("\xD0\x96\xD1\x83\xD0\xBA")));
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xC6\xF3\xEA")));
    // A lead byte missing its continuation at the end makes the text invalid.
    EXPECT_FALSE(IsValidUtf8(QByteArray("abc\xD0")));
}
