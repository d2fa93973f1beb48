#include <gtest/gtest.h>

#include "lorvane/builders.h"
#include "lorvane/file/audio_file.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/naming/tag_list_name.h"

using namespace lvtest;
using namespace lorvane;

// The extension decides unless the content shows another format; without an extension the
// content alone does; an extension of another kind of file is not ours, whatever it holds.
TEST(FileFormat, ExtensionFirstThenTheContent) {
    const Bytes flac = FlacFile({"ARTIST=A", "TITLE=T"}, 0, Bytes(100, 1));
    const Bytes mp3 = Cat({Id3v2(3, {Latin1Frame("TIT2", "t")}), MpegFrames(10)});
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<FileFormat> expected;
    };
    const std::vector<Case> cases = {
        {"a.mp3", mp3, FileFormat::Mpeg},
        {"a.flac", flac, FileFormat::Flac},
        {"lies.mp3", flac, FileFormat::Flac},
        {"tagged.mp3", Cat({Id3v2(3, {Latin1Frame("TIT2", "t")}), flac}), FileFormat::Flac},
        {"lies.ogg", Wav(1, 2, 44100, 16, 100), FileFormat::Wav},
        {"noextension", mp3, FileFormat::Mpeg},
        {"noextension2", Wav(1, 2, 44100, 16, 100), FileFormat::Wav},
        {"track", Cda(1, 1, 0, 75), FileFormat::Cda},
        {"junk.mp3", Cat({Bytes(300, 0), MpegFrames(10)}), FileFormat::Mpeg},
        {"nothing", Bytes(300, 0), std::nullopt},
        {"other.m4a", mp3, std::nullopt},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectFileFormat(dir.write(c.name, c.bytes)), c.expected);
    }
    EXPECT_EQ(DetectFileFormat(dir.path("missing.mp3")), FileFormat::Mpeg);
}

// A file is read, named and shown through the reader of the format it is, not of its name.
TEST(FileFormat, AFileIsReadAsTheFormatItIs) {
    TempDir dir;
    const std::string path =
        dir.write("mislabelled.mp3", FlacFile({"ARTIST=Band", "TITLE=Song"}, 0, Bytes(100, 1)));
    const std::unique_ptr<AudioFile> file = OpenAudioFile(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Format(), FileFormat::Flac);
    EXPECT_TRUE(file->ReadOk());
    ASSERT_NE(file->As<TFLACfile>(), nullptr);
    EXPECT_EQ(file->As<TFLACfile>()->Fields().title, "Song");
    EXPECT_NE(file->Vorbis(), nullptr);
    EXPECT_EQ(file->Id3v2(), nullptr);
    EXPECT_EQ(TagNamer().NameOf(path), "Band- Song");
}
