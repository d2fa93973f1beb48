/*
 * Tests the WMA, WAV and CDA readers on files built in memory or on disk, including one WMA file
 * that ffmpeg writes, and the display names TagNamer makes from WMA tags and from the CD player
 * database.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "lorvane/asf/wma_file.h"
#include "lorvane/builders.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/memory_read.h"
#include "lorvane/naming/tag_list_name.h"
#include "lorvane/riff/wav_file.h"

using namespace lvtest;
using namespace lorvane;

TEST(Wma, ReadsDescriptionsAndExtendedContent) {
    Bytes picture(3000, 0x99);
    // Both WM/TrackNumber and WM/Track are present, and the track comes out as 4, the WM/Track
    // value. The lower-case wm/genre is still found, so names match without regard to case.
    TWMAfile w = ReadFromMemory<TWMAfile>(Asf(2, 44100, 16000, 128000, "Song", "Band",
                                              {{"WM/TrackNumber", 0, Utf16("9")},
                                               {"WM/Track", 0, Utf16("4")},
                                               {"WM/Picture", 1, picture},
                                               {"wm/genre", 0, Utf16("Jazz")},
                                               {"WM/AlbumTitle", 0, Utf16("Album")}}));
    ASSERT_TRUE(w.Valid());
    EXPECT_EQ(w.Fields().title, "Song");
    EXPECT_EQ(w.Fields().artist, "Band");
    EXPECT_EQ(w.Fields().album, "Album");
    EXPECT_EQ(w.Fields().track, 4u);
    EXPECT_EQ(w.Fields().genre, "Jazz");
    EXPECT_EQ(w.Channels(), 2);
    // The 128000 given to the builder is reported as 128.
    EXPECT_EQ(w.BitRate(), 128u);

    TWMAfile longTitle =
        ReadFromMemory<TWMAfile>(Asf(2, 44100, 16000, 128000, std::string(300, 'T'), "B", {}));
    // Titles are cut to 250 characters.
    EXPECT_EQ(longTitle.Fields().title, std::string(250, 'T'));

    TWMAfile surround = ReadFromMemory<TWMAfile>(Asf(6, 44100, 16000, 128000, "Song", "Band", {}));
    // Six channels make the file invalid, and no fields are kept.
    EXPECT_FALSE(surround.Valid());
    EXPECT_EQ(surround.Fields().title, "");
}

TEST(Wma, ReadsAFileFfmpegWrote) {
    TempDir dir;
    std::string path = dir.path("a.wma");
    ASSERT_EQ(
        RunCommand("ffmpeg -nostdin -loglevel error -f lavfi -i sine=duration=2 -ac 2 -c:a wmav2 -b:a 128k "
                   "-metadata title=Song -metadata artist=Band " +
                   Quote(path)),
        0);
    TWMAfile w;
    ASSERT_TRUE(w.ReadFromFile(path));
    EXPECT_TRUE(w.Valid());
    EXPECT_EQ(w.Fields().title, "Song");
    EXPECT_EQ(w.Fields().artist, "Band");
    EXPECT_EQ(w.SampleRate(), 44100u);
    TagNamer namer;
    EXPECT_EQ(namer.NameOf(path).value(), "Band- Song");
}

TEST(Wav, ReadsTheCanonicalHeaderAndAFactChunk) {
    TempDir dir;
    TWAVfile w;
    // 176400 bytes is one second of 16-bit stereo at 44100 Hz (44100 * 2 * 2), so Duration is 1.0.
    ASSERT_TRUE(w.ReadFromFile(dir.write("a.wav", Wav(1, 2, 44100, 16, 176400))));
    EXPECT_TRUE(w.Valid());
    EXPECT_EQ(w.Format(), "Windows PCM");
    EXPECT_EQ(w.HeaderSize(), 44u);
    EXPECT_DOUBLE_EQ(w.Duration(), 1.0);

    ASSERT_TRUE(w.ReadFromFile(dir.write("b.wav", Wav(3, 2, 48000, 32, 1000))));
    EXPECT_TRUE(w.Valid());
    // Format tag 1 is named, while tag 3 reads as valid with an empty format name.
    EXPECT_EQ(w.Format(), "");

    ASSERT_TRUE(w.ReadFromFile(dir.write("c.wav", Wav(2, 1, 22050, 4, 1000, 18, 22050))));
    EXPECT_EQ(w.SampleCount(), 22050u);
    EXPECT_EQ(w.HeaderSize(), 58u);
    // The duration follows the 22050 samples at 22050 Hz that SampleCount reports, not the 1000
    // data bytes.
    EXPECT_DOUBLE_EQ(w.Duration(), 1.0);

    ASSERT_TRUE(w.ReadFromFile(dir.write("d.wav", Wav(1, 6, 44100, 16, 100))));
    // Six channels make the WAV invalid.
    EXPECT_FALSE(w.Valid());
}

// Chunks are found by id: a LIST chunk (odd-sized, so padded) between the format and the data is
// neither a fact chunk nor part of the audio, and a JUNK chunk may come before the format.
TEST(Wav, ChunksAreFoundByTheirIds) {
    auto chunk = [](const char* id, const Bytes& body) {
        Bytes out = B(id);
        PutLe32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        if (body.size() & 1)
            out.push_back(0);
        return out;
    };
    const Bytes canonical = Wav(1, 2, 44100, 16, 176400 * 2);
    // The canonical file is the 12-byte RIFF header, then a 24-byte fmt chunk, then the data chunk
    // from offset 36.
    const Bytes fmt(canonical.begin() + 12, canonical.begin() + 36);
    const Bytes data(canonical.begin() + 36, canonical.end());
    const Bytes list = chunk("LIST", Cat({B("INFOISFT"), Bytes{14, 0, 0, 0}, B("Lavf60.16.100"), Bytes{0}}));
    auto riff = [](const Bytes& chunks) {
        Bytes out = B("RIFF");
        PutLe32(out, static_cast<std::uint32_t>(chunks.size() + 4));
        return Cat({out, B("WAVE"), chunks});
    };
    TempDir dir;
    TWAVfile w;
    ASSERT_TRUE(w.ReadFromFile(dir.write("list.wav", riff(Cat({fmt, list, data})))));
    EXPECT_TRUE(w.Valid());
    // With no fact chunk the count is 0, and the duration comes from the data size: 352800 bytes
    // at 176400 bytes per second is 2.0 s.
    EXPECT_EQ(w.SampleCount(), 0u);
    // HeaderSize counts everything before the audio: 36 bytes of RIFF header and fmt chunk, the
    // LIST chunk, and the 8-byte data chunk header.
    EXPECT_EQ(w.HeaderSize(), 36u + list.size() + 8);
    EXPECT_DOUBLE_EQ(w.Duration(), 2.0);

    ASSERT_TRUE(w.ReadFromFile(dir.write("junk.wav", riff(Cat({chunk("JUNK", Bytes(7, 0)), fmt, data})))));
    EXPECT_TRUE(w.Valid());
    EXPECT_EQ(w.Channels(), 2);
    EXPECT_DOUBLE_EQ(w.Duration(), 2.0);

    // A data size left at its maximum by a writer that could not seek: the audio runs to the end.
    Bytes open = riff(Cat({fmt, data}));
    // Bytes 40 to 43 are the data chunk's size field, right after the data id at 36.
    std::fill(open.begin() + 40, open.begin() + 44, 0xFF);
    ASSERT_TRUE(w.ReadFromFile(dir.write("open.wav", open)));
    EXPECT_DOUBLE_EQ(w.Duration(), 2.0);
}

TEST(Cda, NamesComeFromTheCdPlayerDatabase) {
    TempDir dir;
    std::string ini = dir.path("cdplayer.ini");
    // The section name is the disc id 0x0A1B2C3D in hex without the leading zero, and key 5 holds
    // this track's title; the OTHER section must be ignored.
    std::ofstream(ini) << "[OTHER]\r\nartist=Wrong\r\n[A1B2C3D]\r\nartist=Band\r\ntitle=Disc\r\n5=Song\r\n";
    std::string path = dir.write("Track05.cda", Cda(5, 0x0A1B2C3D, 750, 7500));
    auto source = FileSource::open(path);
    TCDAtrack t;
    ASSERT_TRUE(t.Read(*source, ini));
    EXPECT_TRUE(t.Valid());
    EXPECT_EQ(t.Fields().title, "Song");
    EXPECT_EQ(t.Fields().artist, "Band");
    EXPECT_EQ(t.Fields().album, "Disc");
    EXPECT_EQ(t.Fields().track, 5u);
    // 750 and 7500 are counts of CD frames at 75 per second, giving a 10 s position and a 100 s
    // length.
    EXPECT_DOUBLE_EQ(t.Duration(), 100.0);
    EXPECT_DOUBLE_EQ(t.Position(), 10.0);

    // TagNamer finds cdplayer.ini in the folder that VORNEL_HOME names, here the test folder; the
    // variable is cleared afterwards.
    setenv("VORNEL_HOME", dir.path("").c_str(), 1);
    TagNamer namer;
    EXPECT_EQ(namer.NameOf(path).value(), "Band- Song");
    unsetenv("VORNEL_HOME");
}
