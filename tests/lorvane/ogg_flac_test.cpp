/*
 * Tests TOggVorbis and TFLACfile on files made by ffmpeg or by the FLAC builder: reading stream
 * figures and comments, and saving edited fields back. After each Ogg save, ExpectPagesSound walks
 * the whole file page by page with ReadOggPage, checking sequence numbers and recomputed
 * checksums. AudioPayload is compared with a copy taken before the save, so a save may renumber
 * audio pages and redo their checksums but change nothing else in them. Fields are changed through
 * EditTagFields before SaveTag. The FLAC tests compare the raw file bytes to show the audio comes
 * through unchanged at the end of the file.
 */
#include <gtest/gtest.h>

#include "lorvane/builders.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/ogg/ogg_page.h"
#include "lorvane/ogg/ogg_vorbis.h"

using namespace lvtest;
using namespace lorvane;

namespace {

// An Ogg Vorbis file made by ffmpeg with the given metadata; empty path when ffmpeg fails.
std::string MakeOgg(const TempDir& dir, const std::string& name, const std::string& metadata,
                    double seconds = 2) {
    std::string path = dir.path(name);
    // -y lets ffmpeg overwrite the file; if ffmpeg or its libvorbis encoder is missing, the
    // command fails and callers assert on the empty path.
    std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=330:duration=" +
                      std::to_string(seconds) + " -ac 2 -c:a libvorbis " + metadata + " " + Quote(path);
    return RunCommand(cmd) == 0 ? path : std::string();
}

// Every page of the file: its checksum verifies and its sequence numbers run without gaps.
void ExpectPagesSound(const std::string& path) {
    auto source = FileSource::open(path);
    ASSERT_TRUE(source);
    std::uint64_t pos = 0;
    std::uint32_t expected = 0;
    std::vector<std::uint8_t> bytes;
    // Each pass starts where the previous page ended, so any bytes between pages make the
    // ReadOggPage assertion fail.
    while (pos < source->size()) {
        OggPage page;
        ASSERT_TRUE(ReadOggPage(*source, pos, page)) << "at " << pos;
        EXPECT_EQ(page.sequence, expected++);
        ASSERT_TRUE(source->readExact(pos, static_cast<std::size_t>(page.totalLength()), bytes));
        // Bytes 22..25 of an Ogg page header hold its CRC, which is computed with that field set
        // to zero, so the field is zeroed before OggCrc runs.
        std::uint32_t stored = ByteView(bytes).u32le(22);
        for (int i = 0; i < 4; ++i)
            bytes[22 + static_cast<std::size_t>(i)] = 0;
        EXPECT_EQ(OggCrc(0, bytes.data(), bytes.size()), stored) << "page " << page.sequence;
        pos += page.totalLength();
    }
}

// The audio pages (from the first page with a granule position above 0) with their sequence
// number and checksum blanked: what a tag save must never change.
Bytes AudioPayload(const std::string& path) {
    auto source = FileSource::open(path);
    Bytes out;
    std::uint64_t pos = 0;
    std::vector<std::uint8_t> bytes;
    bool audio = false;
    while (source && pos < source->size()) {
        OggPage page;
        if (!ReadOggPage(*source, pos, page))
            break;
        // Once a page has a granule position other than 0 and other than all ones (no packet ends
        // on the page), it and every later page count as audio; the header pages carry 0.
        audio = audio || (page.granule != 0 && page.granule != ~std::uint64_t(0));
        if (audio) {
            source->readExact(pos, static_cast<std::size_t>(page.totalLength()), bytes);
            // Bytes 18..25 are the page sequence number and CRC; blanking them lets the comparison
            // ignore renumbering when the comment pages grow or shrink.
            for (std::size_t i = 18; i < 26; ++i)
                bytes[i] = 0;
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        pos += page.totalLength();
    }
    return out;
}

} // namespace

TEST(Ogg, ReadsFiguresAndComments) {
    TempDir dir;
    std::string path =
        MakeOgg(dir, "a.ogg", "-metadata artist=Band -metadata title=Song -metadata track=3/12");
    ASSERT_FALSE(path.empty());
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    EXPECT_EQ(ogg.Channels(), 2);
    EXPECT_EQ(ogg.ChannelText(), "Stereo");
    EXPECT_EQ(ogg.SampleRate(), 44100u);
    EXPECT_NEAR(ogg.Duration(), 2.0, 0.05);
    EXPECT_TRUE(ogg.Valid());
    EXPECT_EQ(ogg.Fields().artist, "Band");
    EXPECT_EQ(ogg.Fields().title, "Song");
    EXPECT_EQ(ogg.Fields().track, 3);
    EXPECT_FALSE(ogg.Vendor().empty());
}

TEST(Ogg, SaveKeepsOtherFieldsAndTheAudio) {
    TempDir dir;
    std::string path = MakeOgg(
        dir, "b.ogg", "-metadata PERFORMER=P -metadata REPLAYGAIN_TRACK_GAIN=-1.5 -metadata description=D");
    ASSERT_FALSE(path.empty());
    // Snapshot of the audio pages taken before any save, to compare against after each save.
    Bytes audioBefore = AudioPayload(path);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    EXPECT_EQ(ogg.Fields().artist, "P");
    EXPECT_EQ(ogg.Fields().comment, "D");
    EditTagFields(ogg, [&](TagFields& f) {
        f.title = "Заголовок";
        f.track = 7;
    });
    ASSERT_TRUE(ogg.SaveTag(path));
    ExpectPagesSound(path);
    EXPECT_EQ(AudioPayload(path), audioBefore);
    TOggVorbis again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Fields().title, "Заголовок");
    EXPECT_EQ(again.Fields().track, 7);
    EXPECT_EQ(again.Fields().artist, "P");
    EXPECT_EQ(again.Comment().Get("PERFORMER"), "P");
    EXPECT_EQ(again.Comment().Get("REPLAYGAIN_TRACK_GAIN"), "-1.5");
    EXPECT_EQ(again.Comment().Get("DESCRIPTION"), "D");
    // The artist was read from PERFORMER; it was not edited, so no ARTIST field may appear after
    // the save.
    EXPECT_EQ(again.Comment().Get("ARTIST"), ""); // unchanged fields are not rewritten
    Bytes once = ReadAll(path);
    // A second save with nothing changed must leave the file identical byte for byte.
    ASSERT_TRUE(again.SaveTag(path));
    EXPECT_EQ(ReadAll(path), once);
}

TEST(Ogg, LargeCommentSpillsIntoFurtherPagesAndShrinksBack) {
    TempDir dir;
    std::string path = MakeOgg(dir, "c.ogg", "-metadata title=T", 3);
    ASSERT_FALSE(path.empty());
    Bytes audioBefore = AudioPayload(path);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(path));
    // 200000 bytes is more than one Ogg page can carry (255 segments * 255 bytes = 65025), so the
    // comment packet has to span several pages.
    std::string big(200000, 'z');
    EditTagFields(ogg, [&](TagFields& f) { f.comment = big; });
    ASSERT_TRUE(ogg.SaveTag(path));
    ExpectPagesSound(path);
    EXPECT_EQ(AudioPayload(path), audioBefore);
    TOggVorbis again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Fields().comment, big); // a comment across many pages reads whole
    EXPECT_NEAR(again.Duration(), 3.0, 0.05);
    // Clearing the comment shrinks the header back to fewer pages, and the audio must still match
    // the snapshot.
    EditTagFields(again, [&](TagFields& f) { f.comment = ""; });
    ASSERT_TRUE(again.SaveTag(path));
    ExpectPagesSound(path);
    EXPECT_EQ(AudioPayload(path), audioBefore);
    // ffmpeg decodes the whole file to the null muxer; exit status 0 shows a decoder still accepts
    // the rewritten stream.
    EXPECT_EQ(RunCommand("ffmpeg -nostdin -loglevel error -i " + Quote(path) + " -f null -"), 0);
}

TEST(Ogg, FieldNamesAreMatchedWithoutRegardToCase) {
    VorbisComment c;
    // Keys come in mixed case and the title has spaces around it; the title comes back trimmed,
    // and TRACKNUMBER=300 is kept as 300.
    Bytes block = VorbisCommentBlock("v", {"artist=Name", "TRACKNUMBER=300", "Title= padded "});
    ASSERT_TRUE(c.Parse(ByteView(block)));
    TagFields f = ReadVorbisFields(c);
    EXPECT_EQ(f.artist, "Name");
    EXPECT_EQ(f.title, "padded");
    EXPECT_EQ(f.track, 300);
}

TEST(Flac, ReadsStreamInfoCommentAndSkipsAnId3v2InFront) {
    TempDir dir;
    Bytes flac = FlacFile({"ARTIST=Band", "TITLE=Song", "ALBUM=Alb"}, 100, Bytes(5000, 0x42));
    TFLACfile f;
    ASSERT_TRUE(f.ReadFromFile(dir.write("a.flac", flac)));
    EXPECT_TRUE(f.Valid());
    EXPECT_EQ(f.SampleRate(), 44100u);
    EXPECT_EQ(f.Channels(), 2);
    EXPECT_EQ(f.BitsPerSample(), 16);
    // 441000 samples at 44100 Hz give exactly 10 s.
    EXPECT_EQ(f.Samples(), 441000u);
    EXPECT_DOUBLE_EQ(f.Duration(), 10.0);
    EXPECT_EQ(f.Fields().artist, "Band");

    // With an ID3v2 tag prepended the stream must still be found, and the title still comes from
    // the Vorbis comment, not from the TIT2 frame "x".
    ASSERT_TRUE(f.ReadFromFile(dir.write("b.flac", Cat({Id3v2(3, {Latin1Frame("TIT2", "x")}), flac}))));
    EXPECT_TRUE(f.Valid());
    EXPECT_EQ(f.Fields().title, "Song");

    // Only the four bytes "fLaC" make a FLAC stream (not any bytes of the same sum).
    Bytes fake = flac;
    // 'f' + 1 and 'L' - 1 keep the marker's byte sum unchanged. The read itself succeeds, but the
    // file is not valid.
    fake[0] = 'f' + 1;
    fake[1] = 'L' - 1;
    ASSERT_TRUE(f.ReadFromFile(dir.write("c.flac", fake)));
    EXPECT_FALSE(f.Valid());
}

TEST(Flac, SaveUsesPaddingAndKeepsTheAudioInPlace) {
    TempDir dir;
    Bytes audio(5000, 0x42);
    // This file has 1000 bytes of padding, enough room for the edits below.
    Bytes flac = FlacFile({"ARTIST=Band", "TITLE=Song", "CUSTOM=keep me"}, 1000, audio);
    std::string path = dir.write("a.flac", flac);
    TFLACfile f;
    ASSERT_TRUE(f.ReadFromFile(path));
    EditTagFields(f, [&](TagFields& f) {
        f.title = "Новое";
        f.album = "Album";
    });
    ASSERT_TRUE(f.SaveTag(path));
    Bytes after = ReadAll(path);
    // Same total size: the comment block grew into the padding, and the padding shrank by the same
    // amount.
    ASSERT_EQ(after.size(), flac.size());
    EXPECT_TRUE(
        std::equal(audio.begin(), audio.end(), after.end() - static_cast<std::ptrdiff_t>(audio.size())));
    TFLACfile again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Fields().title, "Новое");
    EXPECT_EQ(again.Fields().album, "Album");
    EXPECT_EQ(again.Comment().Get("CUSTOM"), "keep me");

    // Beyond the padding the metadata grows; the audio follows unchanged.
    EditTagFields(again, [&](TagFields& f) { f.comment = std::string(5000, 'c'); });
    ASSERT_TRUE(again.SaveTag(path));
    after = ReadAll(path);
    EXPECT_TRUE(
        std::equal(audio.begin(), audio.end(), after.end() - static_cast<std::ptrdiff_t>(audio.size())));
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_EQ(again.Fields().comment, std::string(5000, 'c'));
}
