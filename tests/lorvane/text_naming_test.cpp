/*
 * Tests the text helpers and the naming built on them. 8-bit text is read as UTF-8 when valid and
 * otherwise in a settable legacy code page, and UTF-16 is decoded with byte order marks and
 * surrogates. Display names are made from tags or from the file name, and some inputs must get no
 * name from TagNamer at all.
 */
#include <gtest/gtest.h>

#include "lorvane/builders.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/naming/tag_list_name.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/toolkit/text.h"

using namespace lvtest;
using namespace lorvane;

TEST(Text, EightBitBytesAreUtf8WhenValidElseLegacyCodePage) {
    EXPECT_EQ(Decode8Bit("\xD0\x9F\xD1\x80\xD0\xB8"), "При");    // UTF-8 stays
    EXPECT_EQ(Decode8Bit("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет"); // windows-1251
    EXPECT_EQ(EncodeLegacy("Привет").value(), "\xCF\xF0\xE8\xE2\xE5\xF2");
    // Characters outside the code page make EncodeLegacy fail outright, while the lossy form
    // writes ? for each of them.
    EXPECT_FALSE(EncodeLegacy("日本").has_value());
    EXPECT_EQ(EncodeLegacyLossy("a日b"), "a?b");
    SetLegacyCodePage("ISO-8859-1");
    EXPECT_EQ(Decode8Bit("caf\xE9"), "café");
    // The code page is global state; an empty name restores the default, so the test resets it
    // before it ends.
    SetLegacyCodePage("");
    EXPECT_EQ(LegacyCodePage(), "windows-1251");
}

TEST(Text, Utf16HonoursByteOrderMarksAndSurrogates) {
    Bytes le = {0xFF, 0xFE, 'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 'Z', 0};
    // The surrogate pair becomes one four-byte UTF-8 sequence, and decoding stops at the 0,0 unit,
    // so the trailing Z is dropped.
    EXPECT_EQ(Utf16ToUtf8(ByteView(le), true), "A\xF0\x9F\x98\x80");
    Bytes be = {0xFE, 0xFF, 0, 'B', 0x04, 0x1F};
    EXPECT_EQ(Utf16ToUtf8(ByteView(be), false), "BП");
}

TEST(Naming, HelpersSplitPathsAndStreamAddresses) {
    EXPECT_EQ(ExtractDisplayName("/music/Band - Song.mp3"), "Band - Song.mp3");
    EXPECT_EQ(ExtractBaseName("/music/Band - Song.mp3"), "Band - Song");
    EXPECT_EQ(ExtractBaseName("/music.d/noext"), "noext");
    EXPECT_EQ(ExtractDisplayName("http://host:8000/live"), "live");
    EXPECT_EQ(ExtractLowerExtension("/x/b.WAV"), ".wav");
    // With the first field empty and no dash in the file name, a fixed placeholder stands before
    // X.
    EXPECT_EQ(FieldRuleName("", "X", "/m/NoDash.ape"), "Неизвестный артист - X");
    // With both fields empty, the name comes from the base of the file name, and here it keeps a
    // doubled space after the dash.
    EXPECT_EQ(FieldRuleName("", "", "/m/A - B.ogg"), "A -  B");
}

struct NameCase {
    const char* fileName;
    lvtest::Bytes id3v2;
    bool id3v1;
    const char* v1Artist;
    const char* v1Title;
    const char* expected;
};

TEST(Naming, MpegNamesFollowTheTagsAndFallBackToTheFileName) {
    TempDir dir;
    // An ID3v1 tag with empty fields turns the plain base name into the split form with a doubled
    // space. Tag names join artist and title with "- ". ID3v2 is used only when it has both
    // fields; otherwise the ID3v1 pair stands.
    const std::vector<NameCase> cases = {
        {"Band - Song.mp3", {}, false, "", "", "Band - Song"},
        {"Band - Song.mp3", {}, true, "", "", "Band -  Song"},
        {"Track01.mp3", {}, true, "", "", "Неизвестный артист - Track01"},
        {"x.mp3", {}, true, "A", "T", "A- T"},
        {"x.mp3", Id3v2(3, {Latin1Frame("TPE1", "B"), Latin1Frame("TIT2", "U")}), true, "A", "T", "B- U"},
        {"x.mp3", Id3v2(3, {Latin1Frame("TPE1", "B")}), true, "A", "T", "A- T"},
        {"Name.mp3", Id3v2(4, {TextFrame("TPE1", 3, B("Группа")), TextFrame("TIT2", 3, B("Песня"))}), false,
         "", "", "Группа- Песня"},
    };
    TagNamer namer;
    for (const NameCase& c : cases) {
        // Id3v1 takes the title before the artist.
        Bytes file = Cat({c.id3v2, MpegFrames(20), c.id3v1 ? Id3v1(c.v1Title, c.v1Artist) : Bytes()});
        std::string path = dir.write(c.fileName, file);
        auto name = namer.NameOf(path);
        ASSERT_TRUE(name.has_value()) << c.fileName;
        EXPECT_EQ(*name, c.expected) << c.fileName;
    }
}

TEST(Naming, NoNameForStreamsMissingFilesAndUnknownExtensions) {
    TempDir dir;
    TagNamer namer;
    EXPECT_FALSE(namer.NameOf("http://example.invalid/a.mp3"));
    EXPECT_FALSE(namer.NameOf(dir.path("missing.mp3")));
    // Neither the .WAV nor the .m4a file gets a name, whatever bytes it holds.
    EXPECT_FALSE(namer.NameOf(dir.write("b.WAV", Wav(1, 2, 44100, 16, 1000))));
    EXPECT_FALSE(namer.NameOf(dir.write("c.m4a", MpegFrames(3))));
    EXPECT_FALSE(namer.NameOf(dir.write("empty.mp3", {}))); // shorter than an ID3v1 tag: the read fails
    // A file with a tag but no MPEG frame reports no tags: the base name stands.
    EXPECT_EQ(namer.NameOf(dir.write("Noframe.mp3", Cat({Bytes(500, 0), Id3v1("T", "A")}))).value(),
              "Noframe");
}
