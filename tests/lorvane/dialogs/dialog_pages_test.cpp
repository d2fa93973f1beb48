/*
 * Checks each tag dialog kind as it opens: its frame (object name, caption, page list, sizes, path
 * box, buttons), what its pages and info rows show for tagged and untagged files, the read-only
 * WMA page, number formatting per locale, and figures for files made by ffmpeg. Every test writes
 * files into a TempDir and opens them with Open, which returns an object owning the dialog.
 * Controls are found by object name and info rows by caption. The last test needs an ffmpeg binary
 * and Python mutagen, which serve as the reference for the expected figures.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPushButton>

#include "lorvane/dialogs/dialog_test_support.h"
#include "lorvane/dialogs/file_info_rows.h"

using namespace lvtest;
using namespace lorvane;

namespace {

// One row per dialog kind; pages lists the tab captions in order, and saves says whether a Button2
// save button is expected.
struct FrameCase {
    TagDialogKind kind;
    const char* file;
    const char* className;
    const char* caption;
    QStringList pages;
    QSize size;
    bool saves;
};

} // namespace

TEST(TagDialogs, EachKindHasItsFramePagesAndButtons) {
    const std::vector<FrameCase> cases = {
        {TagDialogKind::Mpeg,
         "a.mp3",
         "TMPEG_Info",
         "MPEG tag ",
         {"ID3v1", "ID3v2", "Cover", "File info"},
         {372, 353},
         true},
        {TagDialogKind::Flac,
         "a.flac",
         "TFLAC_Info",
         "FLAC tag ",
         {"TAG", "Cover", "File info"},
         {372, 353},
         true},
        {TagDialogKind::Ape,
         "a.ape",
         "TAPE_Info",
         "APE tag ",
         {"APE tag", "ID3v1", "ID3v2", "Cover", "File info"},
         {372, 358},
         true},
        {TagDialogKind::Ogg, "a.ogg", "TOGG_Info", "OGG tag", {"TAG", "File info"}, {372, 353}, true},
        {TagDialogKind::Wma, "a.wma", "TWMA_Info", "WMA tag", {"TAG", "File info"}, {372, 353}, false},
        {TagDialogKind::Wav, "a.wav", "TWAV_Info", "WAV tag", {"File info"}, {372, 353}, false},
        {TagDialogKind::Cda, "a.cda", "TCDA_Info", "CDA tag", {"File info"}, {372, 353}, false},
    };
    // The directory is shared by all rows; each row writes its own file name, so no row reads
    // another's file.
    TempDir dir;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.className);
        // Sixty-four zero bytes are not a valid file of any kind, so every dialog opens on a file
        // that fails its format check.
        const std::string path = dir.write(c.file, Bytes(64, 0));
        // The dialog lives only as long as open, so d must not outlive this iteration; the next
        // row replaces the previous dialog.
        auto open = Open(c.kind, path);
        QWidget* d = open->dialog.get();
        EXPECT_EQ(d->objectName(), c.className);
        EXPECT_EQ(d->windowTitle(), c.caption);
        // Order matters: the comparison is of QStringLists, so a page in the wrong place fails as
        // a wrong caption.
        EXPECT_EQ(PageCaptions(d), c.pages);
        EXPECT_EQ(Pages(d)->currentIndex(), 0);
        // The page control has the same size for every kind, while the dialog size differs for
        // APE, whose expected height is 358 instead of 353.
        EXPECT_EQ(Pages(d)->size(), QSize(353, 265));
        EXPECT_EQ(d->size(), c.size);
        EXPECT_EQ(Box(d, "Edit6")->text(), QString::fromStdString(path));
        EXPECT_TRUE(Box(d, "Edit6")->isReadOnly());
        // Button2 is expected only for the four kinds marked saves (MPEG, FLAC, APE, OGG); WMA,
        // WAV and CDA have no save button.
        EXPECT_EQ(d->findChild<QPushButton*>("Button2") != nullptr, c.saves);
        ASSERT_NE(d->findChild<QPushButton*>("Button3"), nullptr);
        EXPECT_EQ(d->findChild<QPushButton*>("Button3")->text(), QStringLiteral("Закрыть"));
        // A file that is not what its name says still opens: empty pages, validity "No".
        const QString validity =
            InfoValue(d, c.kind == TagDialogKind::Mpeg  ? QStringLiteral("Valid MPEG:")
                         : c.kind == TagDialogKind::Wma ? QStringLiteral("Valid data:")
                         : c.kind == TagDialogKind::Cda ? QStringLiteral("Valid format:")
                         : c.kind == TagDialogKind::Wav ? QStringLiteral("Duration:")
                                                        : QStringLiteral("Valid header:"));
        // The WAV page has no validity row, so its Duration row is read instead and stays empty
        // for a file that cannot be parsed.
        EXPECT_EQ(validity, c.kind == TagDialogKind::Wav ? QString() : QStringLiteral("No"));
    }
}

// What the pages show for a file with each tag kind and for the same kind of file without it.
TEST(TagDialogs, PagesShowWhatTheFileHolds) {
    // controls pairs a control's object name with its expected text, and info pairs an info
    // caption with its value; only the listed entries are checked.
    struct Case {
        const char* trace;
        TagDialogKind kind;
        const char* file;
        Bytes bytes;
        std::vector<std::pair<const char*, QString>> controls;
        std::vector<std::pair<QString, QString>> info;
    };
    // The six-channel WMA is shown as invalid, with empty fields even though its ASF data holds a
    // title and artist; the stereo file with the same fields shows them. The APE track "3/9" shows
    // as 3 in Edit8.
    const std::vector<Case> cases = {
        {"mp3 with both tags",
         TagDialogKind::Mpeg,
         "t.mp3",
         Mp3WithTags(),
         {{"TitleEdit", "T1"},
          {"ArtistEdit", "A1"},
          {"AlbumEdit", "Al1"},
          {"YearEdit", "1999"},
          {"TrackEdit", "7"},
          {"GenreComboBox", "Rock"},
          {"Memo1", "C1"},
          {"Edit1", "Title2"},
          {"Edit2", "Artist2"},
          {"Edit4", "5"},
          {"ComposerEdit", "Composer2"},
          {"Edit3", ""}},
         {{"Valid MPEG:", "Yes"},
          {"MPEG type:", "MPEG 1 Layer III"},
          {"Bit rate:", "CBR 128 kbit/s"},
          {"Sample rate:", "44100 hz"},
          {"Ch mode:", "Stereo"},
          {"First frame at:", "0 bytes"}}},
        {"mp3 without tags",
         TagDialogKind::Mpeg,
         "n.mp3",
         MpegFrames(40),
         {{"TitleEdit", ""}, {"TrackEdit", ""}, {"GenreComboBox", "<none>"}, {"Edit1", ""}, {"Edit4", ""}},
         {{"Valid MPEG:", "Yes"}, {"First frame at:", "0 bytes"}}},
        {"ape with all tags",
         TagDialogKind::Ape,
         "t.ape",
         MonkeyFile(
             Cat({ApeTag(2000, {{"Title", B("Заголовок")}, {"Album", B("Alb")}, {"Track", B("3/9")}}, true),
                  Id3v1("V1", "")})),
         {{"Edit11", "Заголовок"}, {"Edit9", "Alb"}, {"Edit8", "3"}, {"TitleEdit", "V1"}, {"Edit1", ""}},
         {{"Valid header:", "Yes, version 3.99"},
          {"Channel mode:", "Stereo"},
          {"Seek elements:", "3"},
          {"Sample rate:", "44100 hz"}}},
        {"ape without tags",
         TagDialogKind::Ape,
         "n.ape",
         MonkeyFile({}),
         {{"Edit11", ""}, {"Edit8", ""}, {"TitleEdit", ""}},
         {{"Format flags:", "20"}}},
        {"flac with comments",
         TagDialogKind::Flac,
         "t.flac",
         FlacFile({"TITLE=Песня", "ARTIST=Группа", "TRACKNUMBER=4", "DATE=2001", "GENRE=Folk"}, 0,
                  Bytes(100, 1)),
         {{"TitleEdit", "Песня"},
          {"ArtistEdit", "Группа"},
          {"TrackEdit", "4"},
          {"YearEdit", "2001"},
          {"EditGenre", "Folk"}},
         {{"Valid header:", "Yes"}, {"Channels:", "2"}}},
        {"wma with six channels",
         TagDialogKind::Wma,
         "s.wma",
         Asf(6, 44100, 16000, 128000, "Song", "Band", {}),
         {{"TitleEdit", ""}, {"ArtistEdit", ""}},
         {{"Valid data:", "No"}, {"Sample rate:", ""}}},
        {"wma in stereo",
         TagDialogKind::Wma,
         "t.wma",
         Asf(2, 44100, 16000, 128000, "Song", "Band", {}),
         {{"TitleEdit", "Song"}, {"ArtistEdit", "Band"}},
         {{"Valid data:", "Yes"}, {"Channel mode:", "Stereo"}}},
        {"wav",
         TagDialogKind::Wav,
         "t.wav",
         Wav(1, 2, 44100, 16, 44100 * 4),
         {},
         {{"Sample rate:", "44100 hz"}, {"Bits per sample:", "16 bit"}, {"Block align:", "4 bytes"}}},
        {"cda",
         TagDialogKind::Cda,
         "t.cda",
         Cda(3, 0x1234, 1000, 75 * 60),
         {},
         {{"Valid format:", "Yes"}, {"Track:", "3"}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // dir.write returns the path it wrote, so the dialog opens exactly the bytes of this case.
        auto open = Open(c.kind, dir.write(c.file, c.bytes));
        for (const auto& [name, text] : c.controls)
            EXPECT_EQ(ControlText(open->dialog.get(), name), text) << name;
        for (const auto& [caption, text] : c.info)
            EXPECT_EQ(InfoValue(open->dialog.get(), caption), text) << caption.toStdString();
    }
}

TEST(TagDialogs, WmaPageIsReadOnlyAndNothingIsSaved) {
    TempDir dir;
    auto open =
        Open(TagDialogKind::Wma, dir.write("t.wma", Asf(2, 44100, 16000, 128000, "Song", "Band", {})));
    // On this page the genre is the line box EditGenre, not GenreComboBox, so it can be checked
    // for read-only like the rest.
    for (const char* name : {"TitleEdit", "ArtistEdit", "AlbumEdit", "TrackEdit", "YearEdit", "EditGenre"})
        EXPECT_TRUE(Box(open->dialog.get(), name)->isReadOnly()) << name;
    EXPECT_TRUE(Memo(open->dialog.get(), "Memo1")->isReadOnly());
}

// Each case gives value, decimals and minDigits, the minimum count of integer digits. For example
// 4.5 with 2 and 2 gives "04.50". With 0 digits, 0.5 gives ".5". 99.999 rounds to 100.00, and the
// carry adds a third digit beyond minDigits.
TEST(TagDialogs, NumbersUseTheFormatsAndTheLocalesSeparator) {
    struct Case {
        double value;
        int decimals, minDigits;
        const char* c;
        const char* german;
    };
    const std::vector<Case> cases = {
        {0.5, 1, 0, ".5", ",5"},
        {0.5, 3, 0, ".500", ",500"},
        {183.24, 1, 0, "183.2", "183,2"},
        {0.123, 2, 1, "0.12", "0,12"},
        {4.5, 2, 2, "04.50", "04,50"},
        {99.999, 2, 2, "100.00", "100,00"},
        {12345.6, 3, 0, "12345.600", "12345,600"},
    };
    // The C locale uses a point and German a comma; "12345,600" shows that no group separator is
    // inserted.
    const QLocale c = QLocale::c(), german(QLocale::German);
    for (const Case& k : cases) {
        EXPECT_EQ(FormatFixed(k.value, k.decimals, k.minDigits, c), k.c);
        EXPECT_EQ(FormatFixed(k.value, k.decimals, k.minDigits, german), k.german);
    }
}

// Figures of files as an encoder writes them: a LAME MP3 at a constant 128 kbit/s starts with an
// Info frame at a lower rate that carries the frame count, and ffmpeg's WAV has a LIST chunk
// between the format and the data.
TEST(TagDialogs, FileInfoOfEncodedFilesShowsTheirTrueFigures) {
    TempDir dir;
    const std::string mp3 = dir.path("cbr.mp3");
    const std::string wav = dir.path("tone.wav");
    // A 20-second 440 Hz sine from lavfi; -nostdin keeps ffmpeg off the terminal and -y lets it
    // overwrite.
    const std::string tone = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=20 ";
    // ASSERT stops the test here if ffmpeg is missing or fails, since every later check reads
    // these files.
    ASSERT_EQ(RunCommand(tone + "-c:a libmp3lame -b:a 128k " + Quote(mp3)), 0);
    ASSERT_EQ(RunCommand(tone + Quote(wav)), 0);

    auto open = Open(TagDialogKind::Mpeg, mp3);
    EXPECT_EQ(InfoValue(open->dialog.get(), QStringLiteral("Bit rate:")), QStringLiteral("CBR 128 kbit/s"));
    // Every frame but the Info frame is audio: 20 s of samples at 1152 a frame, with the
    // encoder's delay and padding.
    const QString frames = InfoValue(open->dialog.get(), QStringLiteral("Total frames:"));
    // Mutagen runs the Python snippet with the file as sys.argv[1] and returns its output; the
    // duration rounded to one decimal is the reference for the dialog's Duration row.
    const std::string lengths =
        Mutagen(mp3, "f = mutagen.File(sys.argv[1])\nprint(round(f.info.length, 1))\n");
    EXPECT_EQ(InfoValue(open->dialog.get(), QStringLiteral("Duration:")),
              QString::fromStdString(lengths).trimmed() + QStringLiteral(" sec."));
    // At 44100 samples a second, 20 s is 882000 samples, or 765.6 frames of 1152, so at least 766
    // frames; the delay and padding allow up to 768.
    EXPECT_GE(frames.toInt(), 766);
    EXPECT_LE(frames.toInt(), 768);

    auto openWav = Open(TagDialogKind::Wav, wav);
    // The Duration is exact only if the data chunk is found past the LIST chunk, giving three
    // decimals of 20 s.
    EXPECT_EQ(InfoValue(openWav->dialog.get(), QStringLiteral("Duration:")), QStringLiteral("20.000 sec."));
    EXPECT_EQ(InfoValue(openWav->dialog.get(), QStringLiteral("Format:")), QStringLiteral("Windows PCM"));
}
