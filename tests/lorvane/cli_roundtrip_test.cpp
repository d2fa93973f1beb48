#include <gtest/gtest.h>

#include <cstdlib>

#include "lorvane/builders.h"

using namespace lvtest;

namespace {

std::string Ctl() {
    return Quote(std::string(std::getenv("VORNEL_BIN_DIR")) + "/vornelctl");
}

// What mutagen (an independent reader) sees in the file: "key=value" lines from a small script.
std::string Mutagen(const std::string& path, const std::string& script) {
    std::string out;
    std::string cmd = "/usr/bin/python3 -c " + Quote("import sys, mutagen\n" + script) + " " + Quote(path);
    EXPECT_EQ(RunCommand(cmd, &out), 0) << cmd;
    return out;
}

std::string FfmpegMake(const TempDir& dir, const std::string& name, const std::string& codec) {
    std::string path = dir.path(name);
    std::string cmd = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=500:duration=2 -ac 2 " +
                      codec + " -metadata artist=Orig -metadata title=Old " + Quote(path);
    EXPECT_EQ(RunCommand(cmd), 0);
    return path;
}

// The decoded audio as a hash: what a tag save must leave as it was.
std::string AudioHash(const std::string& path) {
    std::string out;
    RunCommand("ffmpeg -nostdin -loglevel error -i " + Quote(path) + " -map 0:a -f md5 -", &out);
    return out;
}

} // namespace

TEST(CliRoundTrip, Mp3TagsReadBackByMutagen) {
    TempDir dir;
    std::string path = FfmpegMake(dir, "a.mp3", "-c:a libmp3lame -b:a 128k");
    std::string audio = AudioHash(path);
    ASSERT_EQ(
        RunCommand(
            Ctl() + " tags-set " + Quote(path) +
            " id3v2.title=Новая id3v2.artist=Artist 'id3v2.comment=日本語' id3v2.track=5 id3v2.year=2020"
            " id3v1.title=T1 id3v1.artist=A1 id3v1.track=4 id3v1.genre=Rock ape.title=ApeTitle"),
        0);
    std::string seen = Mutagen(path, "from mutagen.id3 import ID3\nfrom mutagen.apev2 import APEv2\n"
                                     "t = ID3(sys.argv[1])\n"
                                     "print(t['TPE1'].text[0]); print(t['TRCK'].text[0]);\n"
                                     "print([c.text[0] for c in t.getall('COMM')][0])\n"
                                     "print(str(APEv2(sys.argv[1])['Title']))\n");
    EXPECT_EQ(seen, "Artist\n5\n日本語\nApeTitle\n");
    EXPECT_EQ(AudioHash(path), audio);
    std::string json;
    ASSERT_EQ(RunCommand(Ctl() + " tags " + Quote(path), &json), 0);
    EXPECT_NE(json.find("\"displayName\": \"Artist- Новая\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"genre\": \"Rock\""), std::string::npos);
}

TEST(CliRoundTrip, OggAndFlacTagsReadBackByMutagen) {
    TempDir dir;
    for (const auto& [name, codec, family] :
         {std::tuple{"a.ogg", "-c:a libvorbis", "ogg"}, std::tuple{"a.flac", "-c:a flac", "flac"}}) {
        SCOPED_TRACE(name);
        std::string path = FfmpegMake(dir, name, codec);
        std::string audio = AudioHash(path);
        ASSERT_EQ(RunCommand(Ctl() + " tags-set " + Quote(path) + " " + family + ".title=Заголовок " +
                             family + ".album=Al " + family + ".track=2 " + family +
                             ".comment=" + std::string(70000, 'c')),
                  0);
        std::string seen = Mutagen(path, "f = mutagen.File(sys.argv[1])\n"
                                         "print(f['title'][0]); print(f['artist'][0]); print(f['album'][0]);"
                                         "print(f['tracknumber'][0]); print(len(f['comment'][0]))\n");
        EXPECT_EQ(seen, "Заголовок\nOrig\nAl\n2\n70000\n");
        EXPECT_EQ(AudioHash(path), audio);
    }
}

TEST(CliRoundTrip, WrongKeysAndFormatsFailWithOneLine) {
    TempDir dir;
    std::string mp3 = dir.write("a.mp3", MpegFrames(10));
    std::string out;
    EXPECT_EQ(RunCommand(Ctl() + " tags-set " + Quote(mp3) + " id3v2.nosuch=1 2>&1", &out), 1);
    EXPECT_NE(out.find("unknown key"), std::string::npos);
    std::string flac = dir.write("a.flac", FlacFile({"TITLE=x"}, 0, Bytes(10, 0)));
    EXPECT_EQ(RunCommand(Ctl() + " tags-set " + Quote(flac) + " id3v2.title=x 2>/dev/null"), 1);
    EXPECT_EQ(ReadAll(flac), FlacFile({"TITLE=x"}, 0, Bytes(10, 0))); // no ID3 tag ever goes into a FLAC file
    EXPECT_EQ(RunCommand(Ctl() + " tags " + Quote(dir.path("missing.mp3")) + " 2>/dev/null"), 1);
}

// The disk fills during the save (strace injects ENOSPC into a write): the tool reports failure
// and the file keeps its old bytes.
TEST(CliRoundTrip, FullDiskDuringSaveLeavesTheFile) {
    if (RunCommand("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer refuses to run under a tracer, and UBSan's type checks make writes of their own
    // that shift the counted ones; SaveFaults covers the same faults in process.
    GTEST_SKIP() << "the sanitizers' runtime does not run under strace";
#endif
    TempDir dir;
    Bytes original = Cat({Id3v2(3, {Latin1Frame("TIT2", "old")}), MpegFrames(2000)});
    std::string path = dir.write("a.mp3", original);
    // The save makes two writes (the tag, then the audio), a flush and a rename: each fails in turn.
    for (const char* fault :
         {"write:error=ENOSPC:when=1", "write:error=ENOSPC:when=2", "fsync:error=EIO", "rename:error=EIO"}) {
        std::string cmd = "strace -f -o /dev/null -e inject=" + std::string(fault) + " " + Ctl() +
                          " tags-set " + Quote(path) + " id3v2.comment=" + std::string(6000, 'z') +
                          " >/dev/null 2>&1";
        EXPECT_EQ(RunCommand(cmd), 1) << fault;
        EXPECT_EQ(ReadAll(path), original) << fault;
        EXPECT_FALSE(Exists(path + "~")) << fault;
    }
}
