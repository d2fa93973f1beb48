/*
 * Tests the APE tag and Monkey's Audio header readers on files built byte by byte with the lvtest
 * builders in a temporary folder. The tag tests read version 1000 and 2000 tags, save back as
 * version 2000 while keeping the audio before the tag, a trailing ID3v1 tag and every untouched
 * item, and replace cover items. The Monkey test writes old-style headers and a 3.98-style
 * descriptor and checks the figures derived from them.
 */
#include <gtest/gtest.h>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/ape/monkey.h"
#include "lorvane/builders.h"

using namespace lvtest;
using namespace lorvane;

TEST(Ape, ReadsItemsOfBothVersions) {
    TempDir dir;
    TAPEtag tag;
    Bytes v2 = ApeTag(2000,
                      {{"TITLE", B("Песня")},
                       {"Artist", B("Band")},
                       {"Track", B("7/12")},
                       {"Comment", Bytes(300, 'c')},
                       {"Year", B("2001")}},
                      true);
    // The tag sits between MPEG frames and an ID3v1 tag, so the reader must find it in front of
    // the last 128 bytes.
    ASSERT_TRUE(tag.ReadFromFile(dir.write("a.mp3", Cat({MpegFrames(3), v2, Id3v1("x", "y")}))));
    EXPECT_TRUE(tag.Exists());
    EXPECT_EQ(tag.Version(), 2000u);
    EXPECT_EQ(tag.Fields().title, "Песня");
    EXPECT_EQ(tag.Fields().artist, "Band");
    // "7/12" reads as track 7; the part after the slash is dropped.
    EXPECT_EQ(tag.Fields().track, 7);
    EXPECT_EQ(tag.Fields().comment, std::string(300, 'c')); // read whole
    EXPECT_EQ(tag.Fields().year, "2001");

    // A version 1000 title in non-UTF-8 bytes; the test expects it to read as the same title as
    // the version 2000 tag above.
    Bytes v1 = ApeTag(1000, {{"Title", B("\xCF\xE5\xF1\xED\xFF")}, {"Track", B("300")}}, false);
    // 200 filler bytes, then the tag at the very end with no ID3v1 tag after it.
    ASSERT_TRUE(tag.ReadFromFile(dir.write("b.ape", Cat({Bytes(200, 1), v1}))));
    EXPECT_EQ(tag.Fields().title, "Песня");
    EXPECT_EQ(tag.Fields().track, 300);
}

TEST(Ape, SaveWritesApe2KeepsOtherItemsAndTheId3v1Tag) {
    TempDir dir;
    Bytes audio = MpegFrames(6);
    Bytes v1tag = Id3v1("v1", "v1");
    // A binary value: file name, a zero byte, then the picture bytes; the cover items in these
    // tests carry flags 2.
    Bytes cover = Cat({B("cover.jpg"), {0}, Bytes(500, 0xEE)});
    Bytes ape = ApeTag(1000,
                       {{"Title", B("\xD1\xF2\xE0\xF0\xEE\xE5")},
                        {"Cover Art (Front)", cover, 2},
                        {"REPLAYGAIN_TRACK_GAIN", B("-2 dB")}},
                       false);
    std::string path = dir.write("a.mp3", Cat({audio, ape, v1tag}));
    TAPEtag tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    EXPECT_EQ(tag.Fields().title, "Старое");
    EditTagFields(tag, [&](TagFields& f) { f.artist = "Исполнитель"; });
    ASSERT_TRUE(tag.SaveToFile(path));

    Bytes after = ReadAll(path);
    // The audio in front of the tag is left byte for byte.
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin()));
    // The last 128 bytes are still the ID3v1 tag.
    EXPECT_TRUE(std::equal(v1tag.begin(), v1tag.end(), after.end() - 128));
    EXPECT_EQ(std::string(after.begin() + static_cast<std::ptrdiff_t>(audio.size()),
                          after.begin() + static_cast<std::ptrdiff_t>(audio.size()) + 8),
              "APETAGEX"); // a header now leads the tag
    TAPEtag again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Version(), 2000u);
    EXPECT_EQ(again.Fields().title, "Старое"); // 1.0 text carried over as UTF-8
    EXPECT_EQ(again.Fields().artist, "Исполнитель");
    // The three items read plus the new artist, with the cover still second.
    ASSERT_EQ(again.Items().size(), 4u);
    EXPECT_EQ(again.Items()[1].key, "Cover Art (Front)");
    EXPECT_EQ(again.Items()[1].value, cover);
    EXPECT_EQ(again.Items()[1].flags, 2u);
    // A second save of an unchanged tag writes identical bytes.
    ASSERT_TRUE(again.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), after);

    ASSERT_TRUE(again.RemoveFromFile(path));
    // Removal strips the APE tag and leaves the audio and the ID3v1 tag joined.
    EXPECT_EQ(ReadAll(path), Cat({audio, v1tag}));
}

// Only binary items under a known cover key with a file name are pictures; a save that replaces
// them keeps every other item, writes binary items, and holds one picture per key.
TEST(Ape, ListsCoverItemsAndReplacesThem) {
    TempDir dir;
    // Picture bytes that start with the JPEG and PNG signatures.
    const Bytes jpeg = Cat({{0xFF, 0xD8, 0xFF, 0xE0}, Bytes(40, 0x21)});
    const Bytes png = Cat({B("\x89PNG\r\n\x1A\n"), Bytes(30, 0x42)});
    const Bytes audio = Bytes(700, 0x5A);
    // Items every replace must keep: a Front Page key that is not read as a picture, a text item,
    // a binary item with no zero after the name, and a binary item under a non-cover key.
    const std::vector<ApeItem> others = {{"Title", B("T")},
                                         {"Cover Art (Front Page)", Cat({B("u.jpg"), {0}, jpeg}), 2},
                                         {"Cover Art (Media)", B("text, not a picture")},
                                         {"Cover Art (Leaflet)", B("no name end"), 2},
                                         {"Notes", Cat({B("n.bin"), {0}, png}), 2}};
    std::vector<ApeItem> items = others;
    items.insert(items.begin() + 1, {"Cover Art (Front)", Cat({B("a.jpg"), {0}, jpeg}), 2});
    // A key in mixed case; the test expects it read as a picture, so key matching ignores case.
    items.push_back({"cover art (BACK)", Cat({B("b.png"), {0}, png}), 2});
    const std::string path = dir.write("a.ape", Cat({audio, ApeTag(2000, items, true)}));

    TAPEtag tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    const std::vector<TPictureInfo> read = tag.Pictures();
    ASSERT_EQ(read.size(), 2u);
    // 3 is the type read for the Front key, 4 for the Back key.
    EXPECT_EQ(read[0].pictureType, 3);
    EXPECT_EQ(read[0].description, "a.jpg");
    EXPECT_EQ(read[0].mimeType, "image/jpeg");
    EXPECT_EQ(read[0].data, jpeg);
    EXPECT_EQ(read[1].pictureType, 4);
    EXPECT_EQ(read[1].description, "b.png");
    EXPECT_EQ(read[1].mimeType, "image/png");
    EXPECT_EQ(read[1].data, png);

    TPictureInfo first = read[0], second = read[0], odd = read[1];
    first.description = "replaced";
    second.description = ""; // no name: one is made from the kind of picture
    second.data = png;
    second.mimeType = "image/png";
    odd.pictureType = 200; // no key of its own
    // The back picture, two front pictures and one of type 200, in that order.
    tag.ReplacePictures({read[1], first, second, odd});
    ASSERT_TRUE(tag.SaveToFile(path));

    TAPEtag again;
    ASSERT_TRUE(again.ReadFromFile(path));
    const Bytes after = ReadAll(path);
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin()));
    // Covers whose key stays keep their place; the new key goes last.
    std::vector<ApeItem> expected = others;
    // Of the two front pictures the later, nameless one is kept and named cover.png after its PNG
    // type.
    expected.insert(expected.begin() + 1, {"Cover Art (Front)", Cat({B("cover.png"), {0}, png}), 2});
    // The key is written in its standard case, not as it was read.
    expected.push_back({"Cover Art (Back)", Cat({B("b.png"), {0}, png}), 2});
    // Type 200 has no key, so it is saved under Other, keeping its b.png name.
    expected.push_back({"Cover Art (Other)", Cat({B("b.png"), {0}, png}), 2});
    const auto& saved = again.Items();
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Names the key in any failure message.
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(saved[i].key, expected[i].key);
        EXPECT_EQ(saved[i].value, expected[i].value);
        EXPECT_EQ(saved[i].flags, expected[i].flags);
    }

    // Replacing with no pictures removes every cover item and keeps the five others.
    again.ReplacePictures({});
    ASSERT_TRUE(again.SaveToFile(path));
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_TRUE(again.Pictures().empty());
    EXPECT_EQ(again.Items().size(), others.size());

    // A picture the reader would refuse is never written: the save fails and the file stays.
    const Bytes before = ReadAll(path);
    TPictureInfo huge = read[0];
    // kMaxValueBytes of picture data plus the file name and its zero byte come to more than
    // kMaxValueBytes.
    huge.data.assign(kMaxValueBytes, 0xFF);
    again.ReplacePictures({huge});
    EXPECT_FALSE(again.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), before);
}

namespace {
// An old-style header: "MAC ", version, level, flags, 2 channels, 44100 Hz, two zero fields, frame
// count, samples in the last frame, then 16384 and a zero.
Bytes MonkeyHeader(std::uint16_t version, std::uint16_t level, std::uint16_t flags, std::uint32_t frames,
                   std::uint32_t finalSamples) {
    Bytes h = B("MAC ");
    PutLe16(h, version);
    PutLe16(h, level);
    PutLe16(h, flags);
    PutLe16(h, 2);
    PutLe32(h, 44100);
    PutLe32(h, 0);
    PutLe32(h, 0);
    PutLe32(h, frames);
    PutLe32(h, finalSamples);
    PutLe32(h, 16384);
    PutLe32(h, 0);
    return h;
}
} // namespace

TEST(Monkey, DerivesFiguresFromTheHeader) {
    TempDir dir;
    TMonkey m;
    ASSERT_TRUE(
        m.ReadFromFile(dir.write("a.ape", Cat({MonkeyHeader(3990, 2000, 4, 10, 1000), Bytes(1000, 0)}))));
    EXPECT_TRUE(m.Valid());
    EXPECT_EQ(m.Version(), "3.99");
    EXPECT_EQ(m.Compression(), "Normal");
    // 10 frames at version 3.99: 9 full frames of 294912 plus 1000 in the last give 2655208
    // samples.
    EXPECT_EQ(m.Samples(), 294912u * 9 + 1000);
    // 2655208 / 44100 is about 60.21 seconds.
    EXPECT_NEAR(m.Duration(), 60.21, 0.01);
    EXPECT_NEAR(m.PeakLevel(), 50.0, 1e-9);
    EXPECT_EQ(m.ChannelText(), "Stereo");

    ASSERT_TRUE(m.ReadFromFile(dir.write("b.ape", Cat({MonkeyHeader(3900, 5000, 0, 2, 5), Bytes(200, 0)}))));
    // Level 5000 is given no name.
    EXPECT_EQ(m.Compression(), "Unknown");
    // Version 3.90 gives 73728 blocks per frame, a quarter of the 3.99 figure.
    EXPECT_EQ(m.BlocksPerFrame(), 73728u);

    // 3.98 and later: descriptor, then header.
    Bytes d = B("MAC ");
    PutLe16(d, 3990);
    PutLe16(d, 0);
    PutLe32(d, 52);
    // Zero-fills up to the descriptor length just written, so the header starts at byte 52.
    d.resize(52, 0);
    PutLe16(d, 3000);
    PutLe16(d, 0);
    PutLe32(d, 73728);
    PutLe32(d, 100);
    PutLe32(d, 3);
    PutLe16(d, 24);
    PutLe16(d, 1);
    PutLe32(d, 48000);
    ASSERT_TRUE(m.ReadFromFile(dir.write("c.ape", Cat({d, Bytes(200, 0)}))));
    EXPECT_TRUE(m.Valid());
    EXPECT_EQ(m.Compression(), "High");
    EXPECT_EQ(m.BitsPerSample(), 24u);
    EXPECT_EQ(m.ChannelText(), "Mono");
    // 2 full frames of 73728 plus 100 in the third make 147556.
    EXPECT_EQ(m.Samples(), 73728u * 2 + 100);
}
