/*
 * Checks the code list format and FormEncode. The code list writes a decimal count of UTF-16 code
 * units, then each unit in decimal, and each number is followed by "%". A round trip over six
 * sample texts must give back the same text. A table of malformed inputs fixes how much the
 * decoder still recovers, and one test makes sure decoding never reads past the bytes it is given.
 * FormEncode is checked for which characters it keeps and how it escapes UTF-8.
 */
#include "core/code_list.h"
#include "core/form_encode.h"

#include <gtest/gtest.h>

namespace {

// The samples are: empty, an ASCII path, Cyrillic with an en dash, CJK, characters outside the BMP
// (surrogate pairs), and 5000 copies of U+0416. The indexes run 0 to 5 to match Range(0, 6).
QString Texts(int which) {
    switch (which) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("/home/user/Music/song.mp3");
    case 2:
        return QString::fromUtf8("Жук – Песня.flac");
    case 3:
        return QString::fromUtf8("音楽/曲.ogg");
    case 4:
        return QString::fromUtf8("\xF0\x9F\x8E\xB5 note \xF0\x9D\x84\x9E");
    default:
        return QString(5000, QChar(0x0416));
    }
}

} // namespace

class CodeListRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(CodeListRoundTrip, DecodingGivesBackTheSameText) {
    const QString text = Texts(GetParam());
    const QByteArray encoded = EncodeCodeList(text);
    for (char c : encoded)
        ASSERT_TRUE((c >= '0' && c <= '9') || c == '%');
    EXPECT_EQ(DecodeCodeList(encoded), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, CodeListRoundTrip, ::testing::Range(0, 6));

TEST(CodeList, EncodesCountThenEveryCodeUnit) {
    // For "ab" the count is 2, followed by the codes of 'a' and 'b': "2%97%98%".
    EXPECT_EQ(EncodeCodeList(QStringLiteral("ab")), QByteArray("2%97%98%"));
    EXPECT_EQ(EncodeCodeList(QString()), QByteArray("0%"));
    EXPECT_EQ(EncodeCodeList(QString(QChar(0x0416))), QByteArray("1%1046%"));
    // A surrogate pair travels as its two code units.
    EXPECT_EQ(EncodeCodeList(QString::fromUtf8("\xF0\x9F\x8E\xB5")), QByteArray("2%55356%57269%"));
}

TEST(CodeList, MalformedTextGivesWhatCouldBeDecoded) {
    struct Case {
        const char* input;
        QString expected;
    };
    // Decoding stops at the first bad field and keeps what came before it. "3%97%" gives "a"
    // because codes run out before the count. "2%97%98" drops the unterminated 98. An empty field,
    // 70000 (above 65535), an overflowing code and -1 each stop the decoding. A count that is not
    // a number, or that overflows, gives nothing. A count larger than the codes ("2000000000")
    // still gives "ab". Codes beyond the count are ignored.
    const Case cases[] = {
        {"3%97%", QStringLiteral("a")},
        {"x%", QString()},
        {"", QString()},
        {"%", QString()},
        {"2%97", QString()},
        {"2%97%98", QStringLiteral("a")},
        {"2%97%%98%", QStringLiteral("a")},
        {"2%97%70000%", QStringLiteral("a")},
        {"1%99999999999999999999999%", QString()},
        {"99999999999999999999%97%", QString()},
        {"2000000000%97%98%", QStringLiteral("ab")},
        {"1%97%98%", QStringLiteral("a")},
        {"2%-1%97%", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeCodeList(QByteArray(c.input)), c.expected) << c.input;
}

TEST(CodeList, DecodingStopsAtTheEndOfTheBytes) {
    // A view without a terminating zero: the decoder must not look past its size.
    const char buffer[] = {'2', '%', '9', '7', '%', '9', '8'};
    // fromRawData wraps the buffer without copying or adding a terminator. The last "98" has no
    // "%" and is dropped.
    EXPECT_EQ(DecodeCodeList(QByteArray::fromRawData(buffer, sizeof buffer)), QStringLiteral("a"));
}

TEST(FormEncode, KeepsLettersDigitsUnderscoreAndEscapesTheRest) {
    // A space becomes "+". Letters, digits and "_" are kept. Every other byte of the UTF-8 form,
    // including "-", "." and "~", becomes "%" plus two uppercase hex digits.
    EXPECT_EQ(FormEncode(QStringLiteral("Hello World_1")), QStringLiteral("Hello+World_1"));
    EXPECT_EQ(FormEncode(QStringLiteral("a-b.c~d&e=f/%")), QStringLiteral("a%2Db%2Ec%7Ed%26e%3Df%2F%25"));
    EXPECT_EQ(FormEncode(QString::fromUtf8("Жук")), QStringLiteral("%D0%96%D1%83%D0%BA"));
    EXPECT_EQ(FormEncode(QString::fromUtf8("\xF0\x9F\x8E\xB5")), QStringLiteral("%F0%9F%8E%B5"));
    EXPECT_EQ(FormEncode(QString()), QString());
}
