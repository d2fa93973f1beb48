/*
 * Tests cue sheet reading. CueTimeToMs turns mm:ss:ff stamps into milliseconds, and CueDecode
 * turns sheet bytes plus a folder into TTrackData entries. CueHeaderFromLines reads the disc
 * header from the lines before the first track. TPlayListModel::CUE_Load reads a sheet file into a
 * list, either replacing the list and its header or appending to it. kSingleFile is the shared
 * three-track sheet for one image file.
 */
#include "list_fixtures.h"

#include "playlist/cue_sheet.h"
#include "playlist/list_text.h"

#include <QStringEncoder>

namespace {

// Uses CRLF line ends and puts disc-level REM, PERFORMER and TITLE lines before FILE. Only track 2
// has a pre-gap INDEX 00.
const QByteArray kSingleFile = "REM GENRE \"Rock\"\r\n"
                               "REM DATE 1999\r\n"
                               "REM COMMENT \"ExactAudioCopy v1.0\"\r\n"
                               "PERFORMER \"Band\"\r\n"
                               "TITLE \"Live\"\r\n"
                               "FILE \"Band - Live.flac\" WAVE\r\n"
                               "  TRACK 01 AUDIO\r\n"
                               "    TITLE \"Intro\"\r\n"
                               "    PERFORMER \"Band\"\r\n"
                               "    INDEX 01 00:00:00\r\n"
                               "  TRACK 02 AUDIO\r\n"
                               "    TITLE \"Song\"\r\n"
                               "    PERFORMER \"Band\"\r\n"
                               "    INDEX 00 03:58:00\r\n"
                               "    INDEX 01 04:00:00\r\n"
                               "  TRACK 03 AUDIO\r\n"
                               "    TITLE \"Outro\"\r\n"
                               "    PERFORMER \"Guest\"\r\n"
                               "    INDEX 01 07:30:00\r\n";

// A stamp is minutes:seconds:frames at 75 frames a second, with the frame part cut to whole
// milliseconds: 37 frames give 493.3 ms, stored as 493, and 74 frames give 986. Minutes may pass
// 99, so 100:01:01 is 6,000,000 + 1,000 + 13 ms. A leading space is accepted.
TEST(CueSheet, StampsConvertWithSeventyFiveFramesToASecond) {
    struct Case {
        const char* stamp;
        qint64 ms;
    };
    for (const Case c : {Case{"00:00:00", 0}, Case{"00:00:37", 493}, Case{"00:00:74", 986},
                         Case{"04:00:00", 240000}, Case{"100:01:01", 6001013}, Case{" 01:02:03", 62040}}) {
        const auto ms = CueTimeToMs(QString::fromLatin1(c.stamp));
        ASSERT_TRUE(ms.has_value()) << c.stamp;
        EXPECT_EQ(*ms, c.ms) << c.stamp;
    }
    // Rejected stamps: empty, two or four fields, a letter in any field, an empty field, and a
    // decimal minute.
    for (const char* broken : {"", "01:02", "01:02:03:04", "aa:00:00", "00:0x:00", "00::00", "1.5:00:00"})
        EXPECT_FALSE(CueTimeToMs(QString::fromLatin1(broken)).has_value()) << broken;
}

// Each length is the next track's INDEX 01 minus this one's, in seconds: 240 - 0 and 450 - 240.
// The last track's length is 0 because nothing ends it. Names join the track's PERFORMER and TITLE
// with a dash, and the file path is resolved against the given folder. The format comes from the
// .flac extension even though the sheet says WAVE.
TEST(CueSheet, SingleFileSheetGivesLengthsFromTheStartTimes) {
    const CueTracks sheet = CueDecode(kSingleFile, "/discs/");
    ASSERT_TRUE(sheet.ok);
    ASSERT_EQ(sheet.tracks.size(), 3u);
    const int lengths[] = {240, 210, 0};
    const char* names[] = {"Band-Intro", "Band-Song", "Guest-Outro"};
    const char* starts[] = {"00:00:00", "04:00:00", "07:30:00"};
    for (size_t i = 0; i < 3; ++i) {
        const TTrackData& t = sheet.tracks[i];
        EXPECT_EQ(t.time, lengths[i]);
        EXPECT_EQ(t.Name, QString::fromLatin1(names[i]));
        EXPECT_EQ(t.OrigName, t.Name);
        EXPECT_EQ(t.Index01, QString::fromLatin1(starts[i]));
        EXPECT_EQ(t.filename, "/discs/Band - Live.flac");
        EXPECT_EQ(t.Format, "FLAC");
        EXPECT_TRUE(t.OneFile && t.CUEFlag && t.InfoUpdt);
    }
    EXPECT_EQ(sheet.tracks[0].Index00, "");
    EXPECT_EQ(sheet.tracks[1].Index00, "03:58:00");
    EXPECT_EQ(sheet.tracks[2].Index00, "03:58:00"); // the pre-gap last seen carries over
}

TEST(CueSheet, LengthsRoundToTheNearestSecond) {
    QByteArray sheet = "FILE \"a.wav\" WAVE\n";
    // Tracks start at 0, 2.493, 5.000 and 7.506 s. A bare TRACK line, with no number or type,
    // still opens a track.
    for (const char* start : {"00:00:00", "00:02:37", "00:05:00", "00:07:38"})
        sheet += QByteArray(" TRACK\n  TITLE \"t\"\n  PERFORMER \"p\"\n  INDEX 01 ") + start + "\n";
    const CueTracks result = CueDecode(sheet, "/d/");
    ASSERT_EQ(result.tracks.size(), 4u);
    EXPECT_EQ(result.tracks[0].time, 2); // 2.493 s
    EXPECT_EQ(result.tracks[1].time, 3); // 2.507 s
    EXPECT_EQ(result.tracks[2].time, 3); // 2.506 s
    EXPECT_EQ(result.tracks[3].time, 0); // the last runs to the end of the file
}

// Each FILE line applies to the tracks after it. A backslash in a path becomes a slash, and an
// unquoted name is taken as it stands. OrigName becomes the file name without folders, and Format
// follows each file's extension, so .wav gives WAV.
TEST(CueSheet, MultiFileSheetNamesTracksAfterTheirFiles) {
    const QByteArray sheet = "PERFORMER \"Band\"\r\n"
                             "FILE \"01 - One.mp3\" MP3\r\n"
                             "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    PERFORMER \"Band\"\r\n"
                             "    INDEX 01 00:00:00\r\n"
                             "FILE \"CD2\\02 - Two.mp3\" MP3\r\n"
                             "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    PERFORMER \"Band\"\r\n"
                             "    INDEX 01 00:00:00\r\n"
                             "FILE track03.wav WAVE\r\n"
                             "  TRACK 03 AUDIO\r\n    TITLE \"Three\"\r\n    PERFORMER \"Band\"\r\n"
                             "    INDEX 01 00:00:00\r\n";
    const CueTracks result = CueDecode(sheet, "/d/");
    ASSERT_EQ(result.tracks.size(), 3u);
    const char* files[] = {"/d/01 - One.mp3", "/d/CD2/02 - Two.mp3", "/d/track03.wav"};
    const char* origs[] = {"01 - One.mp3", "02 - Two.mp3", "track03.wav"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.tracks[i].filename, QString::fromLatin1(files[i]));
        EXPECT_EQ(result.tracks[i].OrigName, QString::fromLatin1(origs[i]));
        EXPECT_FALSE(result.tracks[i].OneFile);
    }
    EXPECT_EQ(result.tracks[2].Format, "WAV");
}

// Neither track has its own PERFORMER, and the disc-level one does not stand in for it, so no
// track is produced at all.
TEST(CueSheet, TracksWithoutTheirOwnPerformerGiveNothing) {
    const QByteArray sheet = "PERFORMER \"Band\"\nTITLE \"Disc\"\nFILE \"d.flac\" WAVE\n"
                             "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                             "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 03:00:00\n";
    EXPECT_TRUE(CueDecode(sheet, "/d/").tracks.empty());
}

// Name is "performer- title". Genre keeps its quotes, while the COMMENT text loses them and goes
// into Label_. Tracks is the literal n/a.
TEST(CueSheet, DiscHeaderComesFromTheLinesBeforeTheFirstTrack) {
    const TvnPlayList h = CueHeaderFromLines(DecodeListLines(kSingleFile));
    EXPECT_EQ(h.Name, "Band- Live");
    EXPECT_EQ(h.Artist, "Band");
    EXPECT_EQ(h.Album, "Live");
    EXPECT_EQ(h.Genre, "\"Rock\""); // a quoted genre keeps its quotes
    EXPECT_EQ(h.Year, "1999");
    EXPECT_EQ(h.Label_, "ExactAudioCopy v1.0");
    EXPECT_EQ(h.Tracks, "n/a");
}

// Track 2's broken INDEX 01 stops decoding: ok turns false, but track 1, already complete, is
// kept.
TEST(CueSheet, BrokenStampEndsTheReadingAndKeepsEarlierTracks) {
    QByteArray sheet = kSingleFile;
    sheet.replace("INDEX 01 04:00:00", "INDEX 01 04:xx:00");
    const CueTracks result = CueDecode(sheet, "/d/");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.tracks.size(), 1u);
    EXPECT_EQ(result.tracks[0].Name, "Band-Intro");
}

// The album title is rewritten as windows-1251 bytes, so the header checks below show those bytes
// decode to the same Cyrillic title. Loading with false appends the three cue tracks after the two
// existing ones and keeps the played index and the list's own header. Loading with true replaces
// the tracks and header and clears the played index. CUE_GetHeader reads the header straight from
// the file.
TEST(CueSheet, LoadingAsNewTakesTheHeaderAndAppendingKeepsTheList) {
    QTemporaryDir dir;
    const QString path = dir.filePath("disc.cue");
    QStringEncoder cp1251("windows-1251");
    QByteArray sheet = kSingleFile;
    sheet.replace(QByteArray("\"Live\""), QByteArray(cp1251.encode(QStringLiteral("\"Концерт\""))));
    WriteBytes(path, sheet);

    TPlayListModel list;
    FillList(list, 2);
    list.SetPlayedIndex(1);
    ASSERT_TRUE(list.CUE_Load(path, false));
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetItem_(1)->Name, "t1");
    EXPECT_EQ(list.GetItem_(2)->filename, dir.filePath("Band - Live.flac"));
    EXPECT_EQ(list.PlayedIndex(), 1);
    EXPECT_EQ(list.ListHeader().Artist, "VA"); // appending keeps the header
    EXPECT_TRUE(list.HasCUE());

    ASSERT_TRUE(list.CUE_Load(path, true));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PlayedIndex(), -1);
    EXPECT_EQ(list.ListHeader().Name, QStringLiteral("Band- Концерт"));
    EXPECT_EQ(CUE_GetHeader(path).Album, QStringLiteral("Концерт"));
}

// A missing file returns false and leaves the list untouched. A sheet with no FILE line still
// loads: no tracks remain, and its header replaces the list's. An empty file also returns true
// and, when appended, adds nothing.
TEST(CueSheet, UnreadableOrFileLessSheets) {
    QTemporaryDir dir;
    TPlayListModel list;
    FillList(list, 2);
    EXPECT_FALSE(list.CUE_Load(dir.filePath("missing.cue"), true));
    EXPECT_EQ(list.Count(), 2); // nothing could be read, so nothing is lost

    const QString noFile = dir.filePath("nofile.cue");
    WriteBytes(noFile, "PERFORMER \"Band\"\nTITLE \"Empty\"\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    EXPECT_TRUE(list.CUE_Load(noFile, true));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ListHeader().Name, "Band- Empty");

    const QString empty = dir.filePath("empty.cue");
    WriteBytes(empty, QByteArray());
    EXPECT_TRUE(list.CUE_Load(empty, false));
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
