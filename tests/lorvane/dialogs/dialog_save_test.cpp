#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "lorvane/ape/monkey.h"
#include "lorvane/dialogs/dialog_test_support.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/naming/tag_list_name.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/toolkit/file_rewrite.h"

using namespace lvtest;
using namespace lorvane;

namespace {

const QString kLong = QString(250, QChar(u'Ж'));

bool EndsWith(const Bytes& all, const Bytes& tail) {
    return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - tail.size());
}

} // namespace

// What the user types is what the file holds afterwards, for this library and for mutagen, and the
// audio bytes stay as they were.
TEST(TagDialogSave, Mp3FieldsRoundTripThroughLorvaneAndMutagen) {
    TempDir dir;
    const Bytes audio = MpegFrames(40);
    const std::string path = dir.write("s.mp3", Cat({Id3v2(3, {Latin1Frame("TIT2", "Old")}), audio}));
    auto open = Open(TagDialogKind::Mpeg, path);
    QWidget* d = open->dialog.get();
    SetControlText(d, "TitleEdit", QStringLiteral("Привет"));
    SetControlText(d, "GenreComboBox", QStringLiteral("Jazz"));
    SetControlText(d, "TrackEdit", QStringLiteral("12"));
    SetControlText(d, "Edit1", kLong);
    SetControlText(d, "Edit2", QStringLiteral("Группа"));
    SetControlText(d, "Edit4", QStringLiteral("7"));
    SetControlText(d, "Memo2", QStringLiteral("Комментарий"));
    SetControlText(d, "LinkEdit", QStringLiteral("http://example.org/a"));
    open->dialog->Button2Click();
    EXPECT_TRUE(open->messages.isEmpty()) << open->messages.join('\n').toStdString();

    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(path));
    EXPECT_EQ(m.ID3v1().Fields().title, "Привет");
    EXPECT_EQ(m.ID3v1().GenreID(), 8); // Jazz
    EXPECT_EQ(m.ID3v1().Fields().track, 12);
    EXPECT_EQ(m.ID3v2().Fields().title, kLong.toStdString());
    EXPECT_EQ(m.ID3v2().Fields().artist, "Группа");
    EXPECT_EQ(m.ID3v2().Fields().track, 7);
    const Bytes after = ReadAll(path);
    EXPECT_TRUE(EndsWith(Bytes(after.begin(), after.end() - 128), audio));
    EXPECT_EQ(Mutagen(path,
                      "from mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n"
                      "print(t['TPE1'].text[0]); print(t['TRCK'].text[0]); print(len(t['TIT2'].text[0]))\n"
                      "print(t.getall('COMM')[0].text[0]); print(t.getall('WXXX')[0].url)\n"),
              "Группа\n7\n250\nКомментарий\nhttp://example.org/a\n");
}

TEST(TagDialogSave, FlacDialogWritesVorbisCommentsAndNeverId3) {
    TempDir dir;
    const Bytes audio(3000, 0x5A);
    const std::string path = dir.write("s.flac", FlacFile({"TITLE=Old", "COMPOSER=Keep"}, 0, audio));
    auto open = Open(TagDialogKind::Flac, path);
    QWidget* d = open->dialog.get();
    EXPECT_EQ(ControlText(d, "TitleEdit"), "Old");
    SetControlText(d, "TitleEdit", QStringLiteral("Новое"));
    SetControlText(d, "ArtistEdit", QStringLiteral("Группа"));
    SetControlText(d, "TrackEdit", QStringLiteral("3"));
    SetControlText(d, "Memo1", kLong);
    open->dialog->Button2Click();
    EXPECT_TRUE(open->messages.isEmpty()) << open->messages.join('\n').toStdString();

    const Bytes after = ReadAll(path);
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 4), B("fLaC"));    // no ID3v2 in front
    EXPECT_NE(Bytes(after.end() - 128, after.end() - 125), B("TAG")); // no ID3v1 behind
    EXPECT_TRUE(EndsWith(after, audio));
    TFLACfile f;
    ASSERT_TRUE(f.ReadFromFile(path));
    EXPECT_TRUE(f.Valid());
    EXPECT_EQ(f.Fields().title, "Новое");
    EXPECT_EQ(f.Fields().comment, kLong.toStdString());
    EXPECT_EQ(Mutagen(path, "f = mutagen.File(sys.argv[1])\n"
                            "print(f['title'][0]); print(f['artist'][0]); print(f['tracknumber'][0]);"
                            "print(f['composer'][0])\n"),
              "Новое\nГруппа\n3\nKeep\n");
}

TEST(TagDialogSave, OggAndApeRoundTripThroughMutagen) {
    TempDir dir;
    const std::string ogg = MakeOgg(dir, "s.ogg", "-metadata title=Old -metadata album=Keep");
    {
        auto open = Open(TagDialogKind::Ogg, ogg);
        SetControlText(open->dialog.get(), "TitleEdit", QStringLiteral("Песня"));
        SetControlText(open->dialog.get(), "YearEdit", QStringLiteral("1985"));
        open->dialog->Button2Click();
        EXPECT_TRUE(open->messages.isEmpty());
    }
    EXPECT_EQ(Mutagen(ogg, "f = mutagen.File(sys.argv[1])\nprint(f['title'][0]); print(f['date'][0]);"
                           "print(f['album'][0])\n"),
              "Песня\n1985\nKeep\n");
    EXPECT_EQ(RunCommand("ffmpeg -nostdin -loglevel error -i " + Quote(ogg) + " -f null -"), 0);

    const std::string ape =
        dir.write("s.ape", MonkeyFile(Cat({ApeTag(2000, {{"Title", B("Old")}}, true), Id3v1("V0", "")})));
    {
        auto open = Open(TagDialogKind::Ape, ape);
        SetControlText(open->dialog.get(), "Edit11", QStringLiteral("Заголовок"));
        SetControlText(open->dialog.get(), "Edit9", QStringLiteral("Альбом"));
        SetControlText(open->dialog.get(), "TitleEdit", QStringLiteral("V1"));
        open->dialog->Button2Click();
        EXPECT_TRUE(open->messages.isEmpty());
    }
    EXPECT_EQ(Mutagen(ape, "from mutagen.apev2 import APEv2\nt = APEv2(sys.argv[1])\n"
                           "print(str(t['Title'])); print(str(t['Album']))\n"),
              "Заголовок\nАльбом\n");
    // The APE save keeps the file's ID3v1 tag, which the first step rewrote, behind it.
    TMonkey m;
    ASSERT_TRUE(m.ReadFromFile(ape));
    EXPECT_TRUE(m.APEtag().Exists());
    EXPECT_TRUE(m.ID3v1().Exists());
    EXPECT_EQ(m.ID3v1().Fields().title, "V1");
    const Bytes after = ReadAll(ape);
    EXPECT_EQ(Bytes(after.end() - 128, after.end() - 125), B("TAG"));
}

// A tag kind the file did not have is written only when something was typed into it, and a
// Monkey's Audio file never gains one: its header stays first and its APE tag last, so other
// programs still read it. An untouched untagged MP3 keeps its bytes and so its name in the list.
TEST(TagDialogSave, SavingAddsNoTagKindTheFileLackedAndLeftEmpty) {
    TempDir dir;
    const std::string ape = dir.write("a.ape", MonkeyFile(ApeTag(2000, {{"Title", B("Old")}}, true)));
    {
        auto open = Open(TagDialogKind::Ape, ape);
        EXPECT_FALSE(Box(open->dialog.get(), "TitleEdit")->isEnabled());
        EXPECT_FALSE(Box(open->dialog.get(), "Edit1")->isEnabled());
        SetControlText(open->dialog.get(), "Edit11", QStringLiteral("New"));
        open->dialog->Button2Click();
        EXPECT_TRUE(open->messages.isEmpty());
    }
    const Bytes saved = ReadAll(ape);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), B("MAC "));
    EXPECT_EQ(Bytes(saved.end() - 32, saved.end() - 24), B("APETAGEX"));
    EXPECT_EQ(Mutagen(ape, "from mutagen.apev2 import APEv2\nprint(str(APEv2(sys.argv[1])['Title']))\n"),
              "New\n");
    // An ID3v2 tag in front would make this fail with "not a Monkey's Audio file".
    EXPECT_EQ(Mutagen(ape, "from mutagen.monkeysaudio import MonkeysAudio\n"
                           "print(MonkeysAudio(sys.argv[1]).info.version)\n"),
              "3.99\n");
    TMonkey m;
    ASSERT_TRUE(m.ReadFromFile(ape));
    EXPECT_FALSE(m.ID3v1().Exists());
    EXPECT_FALSE(m.ID3v2().Exists());

    const Bytes plain = MpegFrames(30);
    const std::string mp3 = dir.write("Band - Song.mp3", plain);
    const std::optional<std::string> name = TagNamer().NameOf(mp3);
    {
        auto open = Open(TagDialogKind::Mpeg, mp3);
        open->dialog->Button2Click();
        EXPECT_TRUE(open->messages.isEmpty());
    }
    EXPECT_EQ(ReadAll(mp3), plain);
    EXPECT_EQ(TagNamer().NameOf(mp3), name);
    {
        auto open = Open(TagDialogKind::Mpeg, mp3);
        SetControlText(open->dialog.get(), "Edit1", QStringLiteral("Only v2"));
        open->dialog->Button2Click();
    }
    TMPEGaudio m3;
    ASSERT_TRUE(m3.ReadFromFile(mp3));
    EXPECT_EQ(m3.ID3v2().Fields().title, "Only v2");
    EXPECT_FALSE(m3.ID3v1().Exists());
}

// Without an ID3v1 tag nothing is chosen in the genre list: the save writes genre 255 and track 0;
// letters in the track box also give 0, which leaves the comment its full 30 characters.
TEST(TagDialogSave, Id3v1EdgeCases) {
    TempDir dir;
    const std::string path = dir.write("n.mp3", MpegFrames(20));
    auto open = Open(TagDialogKind::Mpeg, path);
    SetControlText(open->dialog.get(), "TrackEdit", QStringLiteral("ab"));
    SetControlText(open->dialog.get(), "Memo1", QString(30, QChar(u'c')));
    open->dialog->Button2Click();
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(path));
    ASSERT_TRUE(m.ID3v1().Exists());
    EXPECT_EQ(m.ID3v1().GenreID(), 255);
    EXPECT_EQ(m.ID3v1().Fields().track, 0);
    EXPECT_EQ(m.ID3v1().Fields().comment, std::string(30, 'c'));
}

// Values longer than a box lets the user type are shown and saved whole, not cut on open.
TEST(TagDialogSave, LongStoredValuesSurviveAnUneditedSave) {
    TempDir dir;
    const std::string title(120, 'L');
    const std::string path = dir.write("l.ape", MonkeyFile(ApeTag(2000, {{"Title", B(title)}}, true)));
    auto open = Open(TagDialogKind::Ape, path);
    EXPECT_EQ(ControlText(open->dialog.get(), "Edit11").size(), 120);
    open->dialog->Button2Click();
    TMonkey m;
    ASSERT_TRUE(m.ReadFromFile(path));
    EXPECT_EQ(m.APEtag().Fields().title, title);

    // A three-digit ID3v1 track does not fit the two-digit box either.
    const std::string mp3 = dir.write("t.mp3", Cat({MpegFrames(20), Id3v1("T", "A", "", "", "", 123)}));
    auto v1 = Open(TagDialogKind::Mpeg, mp3);
    EXPECT_EQ(ControlText(v1->dialog.get(), "TrackEdit"), QStringLiteral("123"));
    v1->dialog->Button2Click();
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.ReadFromFile(mp3));
    EXPECT_EQ(mpeg.ID3v1().Fields().track, 123u);
}

// A file another program wrote (or deleted) after the dialog read it is not overwritten with the
// dialog's stale values; the box says why. A write that fails keeps the old bytes and says why.
TEST(TagDialogSave, RefusesStaleFilesAndReportsFailedWrites) {
    TempDir dir;
    const std::string path = dir.write("s.mp3", Mp3WithTags());
    auto open = Open(TagDialogKind::Mpeg, path);
    SetControlText(open->dialog.get(), "Edit1", QStringLiteral("Mine"));

    const Bytes theirs = Cat({Id3v2(3, {Latin1Frame("TIT2", "Theirs")}), MpegFrames(41)});
    dir.write("s.mp3", theirs);
    open->dialog->Button2Click();
    ASSERT_EQ(open->messages.size(), 1);
    EXPECT_TRUE(open->messages[0].startsWith(QStringLiteral("Can not save tag to the file: ") +
                                             QString::fromStdString(path)));
    EXPECT_TRUE(open->messages[0].contains(QStringLiteral("changed on disk")));
    EXPECT_EQ(ReadAll(path), theirs);

    ::unlink(path.c_str());
    open->messages.clear();
    open->dialog->Button2Click();
    ASSERT_EQ(open->messages.size(), 1);
    EXPECT_TRUE(open->messages[0].contains(QStringLiteral("no longer exists")));
    EXPECT_FALSE(Exists(path));

    const std::string full = dir.write("full.mp3", Mp3WithTags());
    auto second = Open(TagDialogKind::Mpeg, full);
    SetControlText(second->dialog.get(), "Edit1", QStringLiteral("Mine"));
    SetControlText(second->dialog.get(), "TitleEdit", QStringLiteral("Mine"));
    test_hooks::FailFileOperation(1, ENOSPC);
    second->dialog->Button2Click();
    test_hooks::FailFileOperation(0, 0);
    // Each kind that failed has its own box; the first write failed, the second went through.
    ASSERT_EQ(second->messages.size(), 1);
    EXPECT_TRUE(second->messages[0].contains(QStringLiteral("ID3v1")));
    EXPECT_TRUE(second->messages[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(full));
    EXPECT_EQ(m.ID3v1().Fields().title, "T1");
    EXPECT_EQ(m.ID3v2().Fields().title, "Mine");
    // Its own save does not make the file stale for the next one.
    second->messages.clear();
    second->dialog->Button2Click();
    EXPECT_TRUE(second->messages.isEmpty());
    ASSERT_TRUE(m.ReadFromFile(full));
    EXPECT_EQ(m.ID3v1().Fields().title, "Mine");
}

// In a folder that refuses new files the dialog saves in place and says nothing; only a failure
// says that the save was not atomic (and that the file keeps its old contents).
TEST(TagDialogSave, InPlaceSaveMentionsItOnlyWhenItFails) {
    TempDir home, dir;
    const QByteArray oldHome = qgetenv("VORNEL_HOME");
    qputenv("VORNEL_HOME", QByteArray::fromStdString(home.path("")));
    const std::string path = dir.write("s.mp3", Mp3WithTags());
    test_hooks::RefuseNewFiles(EACCES);
    auto open = Open(TagDialogKind::Mpeg, path);
    SetControlText(open->dialog.get(), "Edit1", QStringLiteral("Mine"));
    open->dialog->Button2Click();
    EXPECT_TRUE(open->messages.isEmpty());

    SetControlText(open->dialog.get(), "TitleEdit", QStringLiteral("Mine too"));
    const Bytes before = ReadAll(path);
    test_hooks::FailFileOperation(3, EIO);
    open->dialog->Button2Click();
    test_hooks::FailFileOperation(0, 0);
    test_hooks::RefuseNewFiles(0);
    if (oldHome.isNull())
        qunsetenv("VORNEL_HOME");
    else
        qputenv("VORNEL_HOME", oldHome);

    ASSERT_EQ(open->messages.size(), 1);
    EXPECT_TRUE(open->messages[0].contains(QStringLiteral("ID3v1")));
    EXPECT_TRUE(open->messages[0].contains(QString::fromLocal8Bit(std::strerror(EIO))));
    EXPECT_TRUE(open->messages[0].contains(QStringLiteral("not atomically")));
    EXPECT_TRUE(open->messages[0].contains(QStringLiteral("keeps its old contents")));
    EXPECT_EQ(ReadAll(path), before);
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(path));
    EXPECT_EQ(m.ID3v2().Fields().title, "Mine");
}
