/*
 * Checks the text helpers that the list formats rest on. Comparisons fold case for ASCII letters
 * only. A path splits into its upper-cased extension, its file name and its folder.
 * DecodeListLines, which decodes list bytes line by line, must give the same lines as decoding the
 * whole buffer with DecodeLegacyText and then splitting it. That holds for buffers with mixed line
 * endings, mixed encodings and malformed bytes.
 */
#include "list_fixtures.h"

#include "core/text_codec.h"
#include "playlist/list_text.h"

namespace {

TEST(ListText, AsciiComparisonsIgnoreOnlyAsciiCase) {
    EXPECT_EQ(AsciiIndexOf(u"VnPlayListHeader{", u"vnplaylistheader"), 0);
    EXPECT_EQ(AsciiIndexOf(u"xxTRACKLIST{", u"tracklist"), 2);
    EXPECT_EQ(AsciiIndexOf(u"\u212Aey", u"key"), -1); // the Kelvin sign is not a "K"
    EXPECT_EQ(AsciiIndexOf(u"ab", u"abc"), -1);
    EXPECT_TRUE(AsciiEquals(u"/A/b.MP3", u"/a/B.mp3"));
    EXPECT_FALSE(AsciiEquals(QStringLiteral("Я"), QStringLiteral("я")));
}

TEST(ListText, PathParts) {
    EXPECT_EQ(UpperExtension("/m/a.b/song.flac"), "FLAC");
    // A name with no dot gives an empty extension, even when a folder on the path has a dot.
    EXPECT_EQ(UpperExtension("/m/a.b/song"), "");
    EXPECT_EQ(FileNamePart("/m/a.b/song.flac"), "song.flac");
    // The folder keeps its trailing slash, which is the form the M3U tests pass as the list
    // folder.
    EXPECT_EQ(ListFolder("/lists/x.m3u"), "/lists/");
}

} // namespace

namespace {

TEST(ListText, DecodingLineByLineEqualsDecodingTheWholeFile) {
    const QByteArray cp1251Line("\xcc\xee\xe9 \xf1\xef\xe8\xf1\xee\xea"); // "Мой список" in windows-1251
    const QByteArray texts[] = {
        "",
        "plain\r\nascii\nlines\r",
        "\xef\xbb\xbf"
        "BOM first\r\n\xef\xbb\xbf"
        "BOM inside\n",
        QStringLiteral("Юникод\r\nстроки\n\r").toUtf8(),
        "ascii\r\n" + cp1251Line + "\r\n" + QStringLiteral("и UTF-8").toUtf8() + "\r\n",
        "\xed\xa0\x80 surrogate\n",
        "\xc0\xaf overlong\n\r\r",
    };
    // The hex dump names the buffer that failed, since several of them hold bytes that print
    // badly.
    for (const QByteArray& bytes : texts)
        EXPECT_EQ(DecodeListLines(bytes), SplitTextLines(DecodeLegacyText(bytes)))
            << bytes.toHex().constData();
}

} // namespace
