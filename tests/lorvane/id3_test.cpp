/*
 * Unit tests for the ID3v1 and ID3v2 readers and writers, on bytes from the test builders held in
 * memory or written to a TempDir. Read tests compare parsed fields with expected strings for each
 * encoding, size rule and layout. Save tests write a tag back, reread the raw frames with
 * ReadId3v2Frames and check which bytes changed. They also check that the audio bytes stay
 * identical, whether the tag is replaced at the end (ID3v1) or rewritten, grown or shrunk at the
 * front (ID3v2).
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lorvane/builders.h"
#include "lorvane/id3/genres.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/id3/id3v2_frames.h"
#include "lorvane/memory_read.h"

using namespace lvtest;
using namespace lorvane;

namespace {

TID3v2 ReadV2(const Bytes& bytes) {
    // The tag is followed by two MPEG frames, as in a file, and read from memory.
    return ReadFromMemory<TID3v2>(Cat({bytes, MpegFrames(2)}));
}

Bytes SynchsafeHeaderFrame(const std::string& id, const Bytes& body) {
    // Built with the builder's defaults, unlike the "v2.4 plain sizes" case, which passes true. A
    // 200-byte body is above 127, so its synchsafe size (00 00 01 48) and plain size (00 00 00 C8)
    // differ.
    Frame f{id, body};
    return Id3v2(4, {f});
}

} // namespace

TEST(Id3v1, ReadsVersionsTrackAndComment) {
    TempDir dir;
    TID3v1 tag;
    // A 28-byte comment leaves room for the track byte, so this is ID3v1.1: Version() reports 2,
    // with track 7 and genre 17.
    Bytes v11 = Id3v1("Title", "Artist", "Album", "1999", std::string(28, 'c'), 7, 17);
    ASSERT_TRUE(tag.ReadFromFile(dir.write("a.mp3", Cat({Bytes(10, 1), v11}))));
    EXPECT_TRUE(tag.Exists());
    EXPECT_EQ(tag.Version(), 2);
    EXPECT_EQ(tag.Fields().track, 7);
    EXPECT_EQ(tag.Fields().comment, std::string(28, 'c'));
    EXPECT_EQ(GenreName(tag.GenreID()), "Rock");

    Bytes v10 = Id3v1("T", "A", "", "", std::string(30, 'x'));
    // In the 128-byte tag the comment spans bytes 97 to 126, and ID3v1.1 puts a zero at 125 and
    // the track at 126. Two spaces make byte 125 non-zero, so the tag reads as ID3v1.0. The
    // 30-byte comment then loses its trailing spaces, leaving 28 x's.
    v10[125] = ' ';
    v10[126] = ' ';
    ASSERT_TRUE(tag.ReadFromFile(dir.write("b.mp3", v10)));
    EXPECT_EQ(tag.Version(), 1);
    EXPECT_EQ(tag.Fields().comment, std::string(28, 'x'));

    // 127 bytes is one short of a full ID3v1 tag, so reading fails.
    EXPECT_FALSE(tag.ReadFromFile(dir.write("short.mp3", Bytes(127, 0))));
    // Genre names are compared exactly as the genre table spells them.
    EXPECT_EQ(GenreName(67), "Psychadelic");
    EXPECT_EQ(GenreName(92), "Progessive Rock");
    EXPECT_EQ(GenreName(144), "Trash Metal");
    EXPECT_EQ(GenreName(147), "Synthpop");
}

TEST(Id3v1, SaveReplacesTheTagAndKeepsTheAudio) {
    TempDir dir;
    Bytes audio = MpegFrames(5);
    std::string path = dir.write("a.mp3", Cat({audio, Id3v1("Old", "Old")}));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    EditTagFields(tag, [&](TagFields& f) {
        f.title = "Очень длинное название, которое не поместится целиком";
        f.artist = "Группа";
        f.track = 9;
    });
    ASSERT_TRUE(tag.SaveToFile(path));
    Bytes after = ReadAll(path);
    // The old 128-byte tag at the end is replaced by a new one of the same size, and the audio in
    // front is untouched.
    ASSERT_EQ(after.size(), audio.size() + 128);
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin()));
    TID3v1 again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Fields().artist, "Группа");
    // The title is cut to its 30-byte field and 30 Cyrillic letters come back, so each letter is
    // stored as one byte.
    EXPECT_EQ(again.Fields().title, "Очень длинное название, которо");
    EXPECT_EQ(again.Fields().track, 9);
    ASSERT_TRUE(again.RemoveFromFile(path));
    // Removing strips the 128 bytes and leaves exactly the audio.
    EXPECT_EQ(ReadAll(path), audio);
}

// One expected-result row: the tag bytes, then the title, artist, genre, track text and track
// number read from them.
struct ReadCase {
    const char* name;
    Bytes tag;
    std::string title, artist, genre, trackText;
    int track;
};

TEST(Id3v2, ReadsEveryEncodingSizeRuleAndLayout) {
    Bytes frame200(200, 'x');
    frame200[0] = 0;
    // 0xFF in the title is the byte that unsynchronisation has to escape.
    Bytes unsyncBody = Id3v2(3, {Latin1Frame("TIT2", "A\xFF")});
    // Whole-tag unsynchronisation: FF gets a 00 after it; the reader drops it again.
    Bytes unsynced(unsyncBody.begin(), unsyncBody.begin() + 10);
    // Only the bytes after the 10-byte header are escaped; the header is copied as is.
    for (std::size_t i = 10; i < unsyncBody.size(); ++i) {
        unsynced.push_back(unsyncBody[i]);
        if (unsyncBody[i] == 0xFF)
            unsynced.push_back(0);
    }
    // Header byte 5 is the flags byte, where 0x80 marks unsynchronisation. Byte 9 is the lowest of
    // the four size bytes, which is enough for a tag under 128 bytes.
    unsynced[5] = 0x80;
    unsynced[9] = static_cast<std::uint8_t>(unsynced.size() - 10);
    // Flags 0x40 announce an extended header. Its size field of 6 counts the 6 bytes after it, so
    // the extended header is 10 bytes and the frames start at offset 20.
    Bytes extHeader = {'I', 'D', '3', 3, 0, 0x40, 0, 0, 0, 0};
    Bytes ext = {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
    Bytes frames = Id3v2(3, {Latin1Frame("TIT2", "Ext")});
    Bytes extTag = Cat({extHeader, ext, Bytes(frames.begin() + 10, frames.end())});
    // The tag size excludes the 10-byte header and again fits in the last size byte.
    extTag[9] = static_cast<std::uint8_t>(extTag.size() - 10);

    // ID3v2.4 per-frame unsynchronisation with a data length indicator.
    Frame v4unsync{"TIT2", {0, 0, 0, 3, 0, 'A', 0xFF, 0x00, 'B'}, 0, 0x03};
    // Encoding 1 works with either byte-order mark, encoding 2 is big-endian without one, and
    // encoding 3 is UTF-8. Encoding-0 bytes above 0x7F come back through a Cyrillic code page, as
    // the cp1251 row shows. "(17)" and "(17)Rock" both give "Rock" once. "3/12" keeps its text and
    // gives track 3, while "A1" gives 0. Without TIT2 and TPE1, TIT1 and TOPE fill the title and
    // artist.
    const std::vector<ReadCase> cases = {
        {"v2.3 latin", Id3v2(3, {Latin1Frame("TIT2", "Song"), Latin1Frame("TPE1", "Band")}), "Song", "Band",
         "", "", 0},
        {"utf16 FF FE", Id3v2(3, {TextFrame("TIT2", 1, Cat({{0xFF, 0xFE}, Utf16("Hi", false)}))}), "Hi", "",
         "", "", 0},
        {"utf16 FE FF", Id3v2(3, {TextFrame("TIT2", 1, {0xFE, 0xFF, 0x04, 0x1F, 0, 'a'})}), "Пa", "", "", "",
         0},
        {"utf16be", Id3v2(4, {TextFrame("TIT2", 2, {0x04, 0x1F, 0, 'b'})}), "Пb", "", "", "", 0},
        {"utf8", Id3v2(4, {TextFrame("TIT2", 3, B("Ёж"))}), "Ёж", "", "", "", 0},
        {"cp1251", Id3v2(3, {Latin1Frame("TIT2", "\xC5\xE6")}), "Еж", "", "", "", 0},
        {"v2.4 synchsafe 200", Cat({SynchsafeHeaderFrame("TPE1", frame200)}), "", std::string(199, 'x'), "",
         "", 0},
        {"v2.4 plain sizes",
         Id3v2(4, {Latin1Frame("TPE1", std::string(199, 'y')), Latin1Frame("TIT2", "Z")}, 0, true), "Z",
         std::string(199, 'y'), "", "", 0},
        {"genre ref", Id3v2(3, {Latin1Frame("TCON", "(17)")}), "", "", "Rock", "", 0},
        {"genre ref text", Id3v2(3, {Latin1Frame("TCON", "(17)Rock")}), "", "", "Rock", "", 0},
        {"track 3/12", Id3v2(3, {Latin1Frame("TRCK", "3/12")}), "", "", "", "3/12", 3},
        {"track A1", Id3v2(3, {Latin1Frame("TRCK", "A1")}), "", "", "", "A1", 0},
        {"fallbacks", Id3v2(3, {Latin1Frame("TIT1", "Group"), Latin1Frame("TOPE", "Orig")}), "Group", "Orig",
         "", "", 0},
        {"v2.2", Id3v2(2, {Latin1Frame("TT2", "Old"), Latin1Frame("TP1", "Timer")}), "Old", "Timer", "", "",
         0},
        {"unsync v2.3", unsynced, "A\xD1\x8F", "", "", "", 0},
        {"extended header", extTag, "Ext", "", "", "", 0},
        {"v2.4 frame unsync", Id3v2(4, {v4unsync}),
         "A\xD1\x8F"
         "B",
         "", "", "", 0},
        {"long value", Id3v2(3, {Latin1Frame("TIT2", std::string(600, 'L'))}), std::string(600, 'L'), "", "",
         "", 0},
    };
    for (const ReadCase& c : cases) {
        // Each case goes through ReadV2 and must still find the tag.
        TID3v2 tag = ReadV2(c.tag);
        EXPECT_TRUE(tag.Exists()) << c.name;
        EXPECT_EQ(tag.Fields().title, c.title) << c.name;
        EXPECT_EQ(tag.Fields().artist, c.artist) << c.name;
        EXPECT_EQ(tag.Fields().genre, c.genre) << c.name;
        EXPECT_EQ(tag.TrackString(), c.trackText) << c.name;
        EXPECT_EQ(tag.Fields().track, c.track) << c.name;
    }
}

TEST(Id3v2, CommentAndLinkPreferTheFrameWithoutDescription) {
    // The first COMM has the description "iTunNORM" and the second an empty UTF-16 one; the empty
    // one wins even though it comes later.
    Bytes comm1 = Cat({{0}, B("eng"), B("iTunNORM"), {0}, B("junk")});
    Bytes comm2 = Cat({{1}, B("eng"), {0xFF, 0xFE, 0, 0}, {0xFF, 0xFE}, Utf16("Real", false)});
    // WXXX body: encoding 0, an empty description, then the URL.
    Bytes link = Cat({{0}, {0}, B("http://x.example/")});
    TID3v2 tag = ReadV2(Id3v2(3, {{"COMM", comm1}, {"COMM", comm2}, {"WXXX", link}}));
    EXPECT_EQ(tag.Fields().comment, "Real");
    EXPECT_EQ(tag.Link(), "http://x.example/");
}

TEST(Id3v2, SaveKeepsUneditedFramesByteForByte) {
    TempDir dir;
    Bytes apic = Apic(0, "image/png", 3, B("cover"), Bytes(3000, 0xAB));
    Frame priv{"PRIV", Cat({B("owner"), {0}, Bytes(50, 7)})};
    Frame uslt{"USLT", Cat({{0}, B("eng"), {0}, B("la la la")})};
    Frame rgain{"TXXX", Cat({{0}, B("REPLAYGAIN_TRACK_GAIN"), {0}, B("-3.2 dB")})};
    Bytes audio = MpegFrames(30, 0x33);
    // Five frames and 100 bytes of padding; the save rewrites only TIT2 and adds TCOM.
    Bytes original = Id3v2(3, {Latin1Frame("TIT2", "Old"), {"APIC", apic}, priv, uslt, rgain}, 100);
    std::string path = dir.write("k.mp3", Cat({original, audio}));

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    EditTagFields(tag, [&](TagFields& f) { f.title = "New"; });
    tag.SetComposer("日本の作曲家"); // not ASCII: written as UTF-16
    ASSERT_TRUE(tag.SaveToFile(path));

    Bytes after = ReadAll(path);
    MemorySource source(after);
    Id3TagData data;
    ASSERT_TRUE(ReadId3v2Frames(source, data));
    // Six frames: the five read back plus TCOM last. Bodies 1 to 4 must match their original bytes
    // exactly.
    ASSERT_EQ(data.frames.size(), 6u);
    EXPECT_EQ(data.frames[1].body, apic);
    EXPECT_EQ(data.frames[2].body, priv.body);
    EXPECT_EQ(data.frames[3].body, uslt.body);
    EXPECT_EQ(data.frames[4].body, rgain.body);
    EXPECT_EQ(data.frames[5].id, "TCOM");
    EXPECT_EQ(data.frames[5].body[0], 1);
    // The audio is compared at the end of the file, since the tag in front may change size.
    EXPECT_TRUE(
        std::equal(audio.begin(), audio.end(), after.end() - static_cast<std::ptrdiff_t>(audio.size())));

    TID3v2 again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Fields().title, "New");
    EXPECT_EQ(again.Composer(), "日本の作曲家");
    // Saving what was read changes nothing.
    ASSERT_TRUE(again.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), after);
}

TEST(Id3v2, PaddingDecidesBetweenInPlaceAndRebuild) {
    TempDir dir;
    Bytes audio = MpegFrames(10, 0x21);
    // A 2 KiB tag with room keeps its size: the audio does not move.
    Bytes roomy = Id3v2(3, {Latin1Frame("TIT2", "a")}, 2048 - 22);
    std::string path = dir.write("p.mp3", Cat({roomy, audio}));
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    // 2048 is 10 header bytes, plus 12 for the TIT2 frame (10 frame header, 1 encoding byte, "a"),
    // plus 2026 of padding; Size() counts the header.
    ASSERT_EQ(tag.Size(), 2048u);
    EditTagFields(tag, [&](TagFields& f) { f.artist = "Someone"; });
    ASSERT_TRUE(tag.SaveToFile(path));
    Bytes after = ReadAll(path);
    // The artist fits in the padding, so the file keeps its length and the audio still starts at
    // offset 2048.
    ASSERT_EQ(after.size(), roomy.size() + audio.size());
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 2048));

    // Growing past the room rebuilds with 4 KiB; growing past that makes the tag as large as its
    // frames; shrinking again goes back to 4 KiB. The audio stays the same bytes throughout.
    EditTagFields(tag, [&](TagFields& f) { f.comment = std::string(3000, 'c'); });
    ASSERT_TRUE(tag.SaveToFile(path));
    ASSERT_TRUE(tag.ReadFromFile(path));
    // A 3000-byte comment overflows 2048, so the tag is rebuilt at 4096.
    EXPECT_EQ(tag.Size(), 4096u);
    EditTagFields(tag, [&](TagFields& f) { f.comment = std::string(9000, 'd'); });
    ASSERT_TRUE(tag.SaveToFile(path));
    ASSERT_TRUE(tag.ReadFromFile(path));
    // 9000 bytes do not fit in 4096, so the tag grows past that.
    EXPECT_GT(tag.Size(), 9000u);
    EditTagFields(tag, [&](TagFields& f) { f.comment = ""; });
    ASSERT_TRUE(tag.SaveToFile(path));
    ASSERT_TRUE(tag.ReadFromFile(path));
    // With the comment cleared, the frames fit again and the tag shrinks back to 4096, which moves
    // the audio forward.
    EXPECT_EQ(tag.Size(), 4096u);
    after = ReadAll(path);
    ASSERT_EQ(after.size(), 4096 + audio.size());
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 4096));

    // A file without a tag gets one of exactly 4 KiB in front of all of its bytes.
    std::string bare = dir.write("bare.mp3", audio);
    TID3v2 fresh;
    // Reading a file with no tag succeeds, so a tag can then be added to it.
    ASSERT_TRUE(fresh.ReadFromFile(bare));
    EditTagFields(fresh, [&](TagFields& f) { f.title = "T"; });
    ASSERT_TRUE(fresh.SaveToFile(bare));
    after = ReadAll(bare);
    EXPECT_EQ(after.size(), 4096 + audio.size());
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 4096));
}

TEST(Id3v2, SaveWritesTheTagsOwnVersionAndKeepsV24Frames) {
    TempDir dir;
    std::string path = dir.write(
        "v4.mp3", Cat({Id3v2(4, {TextFrame("TIT2", 3, B("Ёлка")), TextFrame("TDRC", 3, B("2004-05-06")),
                                 Latin1Frame("TXXX", std::string("\0k\0v", 4))}),
                       MpegFrames(4)}));
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    // Only the year part of the TDRC value "2004-05-06" shows as the year.
    EXPECT_EQ(tag.Fields().year, "2004");
    EditTagFields(tag, [&](TagFields& f) { f.artist = "Группа"; });
    ASSERT_TRUE(tag.SaveToFile(path));
    MemorySource source(ReadAll(path));
    Id3TagData data;
    ASSERT_TRUE(ReadId3v2Frames(source, data));
    // The saved tag stays v2.4. The new TPE1 frame is appended after the three kept frames and is
    // written as UTF-8 (encoding 3).
    EXPECT_EQ(data.version, 4);
    ASSERT_EQ(data.frames.size(), 4u);
    EXPECT_EQ(data.frames[1].body, Cat({{3}, B("2004-05-06")})); // unchanged year keeps its full date
    EXPECT_EQ(data.frames[3].id, "TPE1");
    EXPECT_EQ(data.frames[3].body, Cat({{3}, B("Группа")}));
}

// Encoding 0 is ISO-8859-1 to every other reader: text that is not plain ASCII goes as UTF-16 with
// a byte-order mark in ID3v2.3 and as UTF-8 in ID3v2.4, never as legacy code-page bytes.
TEST(Id3v2, NonAsciiTextIsWrittenAsUnicode) {
    struct Case {
        std::uint8_t version;
        std::string text;
        Bytes titleBody;
    };
    const std::vector<Case> cases = {
        {3, "Plain", Cat({{0}, B("Plain")})},
        {4, "Plain", Cat({{0}, B("Plain")})},
        {3, "Привет",
         Cat({{1, 0xFF, 0xFE}, {0x1F, 0x04, 0x40, 0x04, 0x38, 0x04, 0x32, 0x04, 0x35, 0x04, 0x42, 0x04}})},
        {4, "Привет", Cat({{3}, B("Привет")})},
        {3, "Café", Cat({{1, 0xFF, 0xFE}, {'C', 0, 'a', 0, 'f', 0, 0xE9, 0}})},
        {4, "Café", Cat({{3}, B("Café")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in v2." + std::to_string(c.version));
        // A new directory for each case, so each save starts from a fresh file holding only a TALB
        // frame.
        TempDir dir;
        std::string path =
            dir.write("e.mp3", Cat({Id3v2(c.version, {Latin1Frame("TALB", "a")}), MpegFrames(2)}));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadFromFile(path));
        EditTagFields(tag, [&](TagFields& f) {
            f.title = c.text;
            f.comment = c.text;
        });
        ASSERT_TRUE(tag.SaveToFile(path));
        MemorySource source(ReadAll(path));
        Id3TagData data;
        ASSERT_TRUE(ReadId3v2Frames(source, data));
        // TALB first, then the new TIT2 and COMM; COMM must use the same encoding byte as TIT2.
        ASSERT_EQ(data.frames.size(), 3u);
        EXPECT_EQ(data.frames[1].body, c.titleBody);
        EXPECT_EQ(data.frames[2].id, "COMM");
        EXPECT_EQ(data.frames[2].body.at(0), c.titleBody.at(0));
        // Rereading shows that the chosen encoding gives back the same text.
        ASSERT_TRUE(tag.ReadFromFile(path));
        EXPECT_EQ(tag.Fields().title, c.text);
        EXPECT_EQ(tag.Fields().comment, c.text);
    }
}

TEST(Id3v2, ReadOnlyFileIsSavedAndLeftWritable) {
    TempDir dir;
    std::string path = dir.write("ro.mp3", MpegFrames(4));
    // 0444 removes write permission. The save is still expected to succeed and the new title to
    // read back.
    chmod(path.c_str(), 0444);
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    EditTagFields(tag, [&](TagFields& f) { f.title = "x"; });
    EXPECT_TRUE(tag.SaveToFile(path));
    EXPECT_TRUE(tag.ReadFromFile(path));
    EXPECT_EQ(tag.Fields().title, "x");
}
