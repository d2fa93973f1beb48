/*
 * Checks the VNPL list format in both directions: the writer (VnplEncode, VnplTrackLine,
 * VNPL_Save), the readers (TakeListKey, ParseListItem, VnplDecode, VnplHeaderFromLines, VNPL_Load)
 * and their agreement on round trips. Lists are built on TPlayListModel with AddItem_, encoded to
 * bytes or saved into a QTemporaryDir, then read back and compared field by field through
 * StoredFields. Other tests feed hand-written bytes to the reader to pin down how it handles
 * lower-case keys, broken numbers, stray line breaks, legacy code pages and bad files. Further
 * tests cover appending to an existing list and saves that fail part-way.
 */
#include "list_fixtures.h"
#include "support/file_size_limit.h"

#include "playlist/vnpl_format.h"

#include <QDir>
#include <QStringEncoder>

namespace {

// Every field a list line stores, for comparing two records whole.
auto StoredFields(const TTrackData& t) {
    // std::tie builds a tuple of references, so one EXPECT_EQ compares all these fields at once
    // and prints them on failure; a field left out of this list is never compared.
    return std::tie(t.Name, t.filename, t.OrigName, t.time, t.Format, t.BitRate, t.Freq, t.InBest, t.InfoUpdt,
                    t.VKFlag, t.CUEFlag, t.aid, t.owner_id, t.Uploader_id, t.lyrics_id, t.Index01, t.Index00,
                    t.OneFile);
}

// Starts from FillHeader's defaults, which the expected bytes show as Artist=VA and n/a for Label,
// Album and Genre, then sets the fields the tests check. Tracks "3" matches FillMixed's three
// tracks.
TvnPlayList Header(const QString& name) {
    TvnPlayList h;
    TPlayListModel::FillHeader(h);
    h.Name = name;
    h.Year = "2024";
    h.Tracks = "3";
    return h;
}

// One plain, one VK and one CUE track: every branch of the track line.
void FillMixed(TPlayListModel& list) {
    // No flags are set, so this track's line stops at CUEFlag=0 with no VK or CUE keys.
    auto plain = std::make_unique<TTrackData>();
    plain->filename = "/music/a.mp3";
    plain->Name = "Artist - Song";
    plain->OrigName = "a";
    plain->time = 215;
    plain->Format = "MP3";
    plain->BitRate = 320;
    plain->Freq = 44100;
    list.AddItem_(std::move(plain));

    // InBest and VKFlag together make this track the one entry in both BestList and VKLIST after a
    // reload.
    auto vk = std::make_unique<TTrackData>();
    vk->filename = "https://cs1.example/u5/abc.mp3";
    vk->Name = "VK one";
    vk->OrigName = "VK one";
    vk->time = 180;
    vk->Format = "MP3";
    vk->InBest = true;
    vk->InfoUpdt = true;
    vk->VKFlag = true;
    vk->aid = "456";
    vk->owner_id = "-12";
    vk->Uploader_id = "u5";
    vk->lyrics_id = "789";
    list.AddItem_(std::move(vk));

    // Time is left 0 and Index00 stays empty, yet the writer still emits "Index00=" with an empty
    // value.
    auto cue = std::make_unique<TTrackData>();
    cue->filename = "/music/disc.flac";
    cue->Name = "Band-Intro";
    cue->OrigName = "Band-Intro";
    cue->Format = "FLAC";
    cue->InfoUpdt = true;
    cue->CUEFlag = true;
    cue->OneFile = true;
    cue->Index01 = "04:00:00";
    list.AddItem_(std::move(cue));
}

// Pins the exact bytes: CRLF line ends, keys joined by "*", flags written as 0 or 1, aid to
// lyrics_id only after VKFlag=1, and OneFile to Index00 only after CUEFlag=1.
TEST(VnplFormat, WritesTheFileByteForByte) {
    TPlayListModel list;
    FillMixed(list);
    const QByteArray expected =
        "VnPlayListHeader{Name=Mix*Artist=VA*Year=2024*Label=n/a*Album=n/a*Genre=n/a*Tracks=3}\r\n"
        "Tracklist{\r\n"
        "<File=/music/a.mp3*Name=Artist - Song*OrgName=a*Time=215*Format=MP3*BitRate=320*Freq=44100"
        "*BestFlag=0*UpdateFlag=0*VKFlag=0*CUEFlag=0>\r\n"
        "<File=https://cs1.example/u5/abc.mp3*Name=VK one*OrgName=VK one*Time=180*Format=MP3*BitRate=0*Freq=0"
        "*BestFlag=1*UpdateFlag=1*VKFlag=1*aid=456*owner_id=-12*Uploader_id=u5*lyrics_id=789*CUEFlag=0>\r\n"
        "<File=/music/disc.flac*Name=Band-Intro*OrgName=Band-Intro*Time=0*Format=FLAC*BitRate=0*Freq=0"
        "*BestFlag=0*UpdateFlag=1*VKFlag=0*CUEFlag=1*OneFile=1*Index01=04:00:00*Index00=>\r\n"
        "}\r\n";
    EXPECT_EQ(VnplEncode(Header("Mix"), list), expected);
}

TEST(VnplFormat, RoundTripKeepsEveryFieldAndMasksSeparators) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.vnpl");
    TPlayListModel list;
    FillMixed(list);
    // Each of the six separators becomes "_" on save, so "a*b<c>d{e}f" reads back as
    // "a_b_c_d_e_f"; header fields are masked the same way.
    list.GetItem_(0)->Name = "a*b<c>d{e}f";
    list.GetItem_(0)->OrigName = QStringLiteral("Ёлка {live}");
    TvnPlayList header = Header(QStringLiteral("Сборник <лучшее>"));
    header.Genre = "Rock*Pop";
    ASSERT_TRUE(list.VNPL_Save(path, header, TPlayListFormat::VNPL));

    TPlayListModel back;
    // Passing true loads the file as a new list rather than appending to one.
    back.VNPL_Load(path, true);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.GetItem_(0)->Name, "a_b_c_d_e_f");
    EXPECT_EQ(back.GetItem_(0)->OrigName, QStringLiteral("Ёлка _live_"));
    EXPECT_EQ(back.ListHeader().Name, QStringLiteral("Сборник _лучшее_"));
    EXPECT_EQ(back.ListHeader().Genre, "Rock_Pop");
    EXPECT_EQ(back.ListHeader().Year, "2024");
    // Starts at 1 because item 0 was masked above and cannot match its source.
    for (int i = 1; i < 3; ++i) {
        const TTrackData& a = *list.GetItem_(i);
        const TTrackData& b = *back.GetItem_(i);
        EXPECT_EQ(StoredFields(a), StoredFields(b)) << i;
    }
    EXPECT_EQ(back.VKLIST().size(), 1u);
    EXPECT_EQ(back.BestList().size(), 1u);
    EXPECT_TRUE(back.HasCUE());
}

// A path may hold what the format uses as separators (legal in Linux file names): such a path is
// coded, every other path is written exactly as it stands, so older lists read as before.
TEST(VnplFormat, PathsHoldingSeparatorsOrLineBreaksComeBackExactly) {
    // cue makes the track a CUE track, so the path also has to survive next to the CUE keys; coded
    // says whether the line must end with "*PathCode=1".
    struct Case {
        QString path;
        bool cue;
        bool coded;
    };
    // A path is coded only when it holds "*", "<", ">", "{", "}", CR or LF. A "%" alone does not
    // trigger coding, so the last two paths are written verbatim even though they contain "%".
    const Case cases[] = {
        {"/m/a*b.mp3", false, true},
        {"/m/<intro>.mp3", false, true},
        {"/m/{live}.flac", true, true},
        {"/m/two\nlines.mp3", false, true},
        {"/m/cr\r.mp3", false, true},
        {"/m/100% a*b.mp3", false, true},
        {"/m/100%2A.mp3", false, false}, // looks coded, is not: written and read as it stands
        {QStringLiteral("/m/Ёлка %41.ogg"), false, false},
    };
    TPlayListModel list;
    for (const Case& c : cases) {
        auto t = std::make_unique<TTrackData>();
        t->filename = c.path;
        t->Name = "N";
        t->CUEFlag = c.cue;
        t->OneFile = c.cue;
        t->Index01 = c.cue ? "00:01:00" : "";
        // VnplTrackLine gives the single line the writer would emit for this track, without
        // touching a file.
        const QString line = VnplTrackLine(*t);
        EXPECT_EQ(line.endsWith("*PathCode=1>"), c.coded) << line.toStdString();
        if (!c.coded) {
            EXPECT_TRUE(line.startsWith("<File=" + c.path + "*Name=")) << line.toStdString();
        }
        // A raw CR or LF in a path would split the line when read, because the reader ends lines
        // at LF and drops lone CRs.
        EXPECT_EQ(line.count('\n') + line.count('\r'), 0) << line.toStdString();
        list.AddItem_(std::move(t));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("list.vnpl");
    ASSERT_TRUE(list.VNPL_Save(path, list.ListHeader(), TPlayListFormat::VNPL));
    TPlayListModel back;
    ASSERT_TRUE(back.VNPL_Load(path, true));
    ASSERT_EQ(back.Count(), list.Count());
    // Comparing every stored field shows that the reader undoes the path coding exactly.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(StoredFields(*back.GetItem_(i)), StoredFields(*list.GetItem_(i))) << i;
}

// TakeListKey returns the value of a key and removes the key, the value and the following "*" from
// the line. Per the cases, the end of the value is not searched for after the key: when the line's
// first "*" lies before the key, nothing is taken. Keys must therefore be taken front to back, in
// the writer's order.
TEST(VnplFormat, TakeListKeyFollowsTheWritersOrder) {
    struct Case {
        const char* line;
        const char16_t* key;
        const char* value;
        const char* rest;
    };
    const Case cases[] = {
        {"<File=/a.mp3*Name=x*Time=5>", u"File=", "/a.mp3", "<Name=x*Time=5>"},
        {"<file=/a.mp3*Name=x>", u"FILE=", "/a.mp3", "<Name=x>"}, // keys ignore ASCII case
        {"<File=/a.mp3*Name=x*Time=5>", u"Time=", "", "<File=/a.mp3*Name=x*Time=5>"}, // behind an untaken key
        {"<Time=5>", u"Time=", "5", "<"},                                             // no "*": ends at ">"
        {"H{Tracks=7}", u"Tracks=", "7", "H{"}, // no "*": "}" before ">"
        {"<Name=x", u"Name=", "", "<Name=x"},   // no end mark at all
        {"<Name=x>", u"Size=", "", "<Name=x>"}, // missing key
        {"<File=http://h/a*b.mp3*Name=x>", u"File=", "http://h/a", "<b.mp3*Name=x>"}, // links are cut at "*"
    };
    for (const Case& c : cases) {
        // Every line here is ASCII, so reading it as Latin-1 is exact.
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(TakeListKey(line, c.key), QString::fromLatin1(c.value)) << c.line;
        EXPECT_EQ(line, QString::fromLatin1(c.rest)) << c.line;
    }
}

// Checks that the reader accepts lower-case keys and bare LF line ends, and that it falls back to
// defaults instead of failing on bad values.
TEST(VnplFormat, ReaderAcceptsLowerCaseKeysBrokenNumbersAndMissingKeys) {
    const QByteArray bytes = "vnplaylistheader{name=Low*artist=Me*year=*label=*album=*genre=*tracks=1}\n"
                             "tracklist{\n"
                             "<file=/m/a.mp3*name=A*orgname=a*time=12*format=MP3*bitrate=abc*freq=48000"
                             "*bestflag=1*updateflag=2*vkflag=0*aid=5*owner_id=6*cueflag=0>\n"
                             "<File=/m/b.mp3*Name=B>\r\n"
                             "}\n";
    // hasTrackList is set even though the marker is spelled "tracklist{" in lower case.
    const VnplDocument doc = VnplDecode(bytes);
    ASSERT_TRUE(doc.hasTrackList);
    EXPECT_EQ(doc.header.Name, "Low");
    EXPECT_EQ(doc.header.Artist, "Me");
    EXPECT_EQ(doc.header.Album, "n/a"); // empty in the file: the default stays
    ASSERT_EQ(doc.tracks.size(), 2u);
    const TTrackData& a = doc.tracks[0];
    EXPECT_EQ(a.filename, "/m/a.mp3");
    EXPECT_EQ(a.time, 12);
    // "abc" does not parse as a number, so BitRate becomes 0.
    EXPECT_EQ(a.BitRate, 0);
    EXPECT_EQ(a.Freq, 48000);
    EXPECT_TRUE(a.InBest);
    EXPECT_FALSE(a.InfoUpdt); // only "1" is true
    EXPECT_FALSE(a.VKFlag);
    EXPECT_TRUE(a.aid.isEmpty()); // VK keys count only with the VK flag
    const TTrackData& b = doc.tracks[1];
    EXPECT_EQ(b.Name, "B");
    // The second line has only File and Name, so Time keeps its default of 0.
    EXPECT_EQ(b.time, 0);
    EXPECT_FALSE(b.CUEFlag);
}

// OneFile and the index keys are present but CUEFlag=0, so the reader ignores them, just as
// ReferenceParse skips them.
TEST(VnplFormat, CueKeysCountOnlyWithTheCueFlag) {
    const TTrackData t =
        ParseListItem("<File=/a.flac*Name=x*OrgName=x*Time=1*Format=FLAC*BitRate=0*Freq=0*BestFlag=0"
                      "*UpdateFlag=0*VKFlag=0*CUEFlag=0*OneFile=1*Index01=01:00:00*Index00=00:59:00>");
    EXPECT_FALSE(t.CUEFlag);
    EXPECT_FALSE(t.OneFile);
    EXPECT_TRUE(t.Index01.isEmpty());
}

// A CR not followed by LF is removed from inside values, so "A\rB" becomes "AB". The final "}" has
// no line end and is still taken as the end of the list.
TEST(VnplFormat, LinesEndAtCrLfOrBareLfAndLoneCrIsDropped) {
    const QByteArray bytes =
        "VnPlayListHeader{Name=A\rB*Tracks=1}\r\nTracklist{\n<File=/x\r.mp3*Name=X>\r\n}";
    const VnplDocument doc = VnplDecode(bytes);
    EXPECT_EQ(doc.header.Name, "AB");
    ASSERT_EQ(doc.tracks.size(), 1u);
    EXPECT_EQ(doc.tracks[0].filename, "/x.mp3");
}

// These bytes are not valid UTF-8, so the names only come out right if the reader decodes them as
// windows-1251.
TEST(VnplFormat, LegacyCodePageFilesReadCorrectly) {
    QStringEncoder cp1251("windows-1251");
    const QByteArray bytes = cp1251.encode(
        QStringLiteral("VnPlayListHeader{Name=Мой "
                       "список*Tracks=1}\r\nTracklist{\r\n<File=/м/песня.mp3*Name=Песня>\r\n}\r\n"));
    ASSERT_TRUE(bytes.contains(char(0xcc))); // "М" in windows-1251: not UTF-8
    const VnplDocument doc = VnplDecode(bytes);
    EXPECT_EQ(doc.header.Name, QStringLiteral("Мой список"));
    ASSERT_EQ(doc.tracks.size(), 1u);
    EXPECT_EQ(doc.tracks[0].filename, QStringLiteral("/м/песня.mp3"));
}

// With no header-marked line, the last line is used as the header. No lines at all, or a missing
// file, gives the default header: the default name and Artist "VA".
TEST(VnplFormat, HeaderLineFallsBackToTheLastLine) {
    EXPECT_EQ(VnplHeaderFromLines({"x", "Name=Last*Tracks=2}"}).Name, "Last");
    EXPECT_EQ(VnplHeaderFromLines({}).Name, QStringLiteral("Без названия"));
    QTemporaryDir dir;
    EXPECT_EQ(VNPL_GetHeader(dir.filePath("missing.vnpl")).Artist, "VA");
}

// Appending keeps the old items in front and keeps the played index. The header is taken from the
// file, but Tracks is recounted: "1" in the file becomes "4" for the two old and two new tracks.
TEST(VnplFormat, AppendingAddsAtTheEndAndTakesTheFilesHeader) {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.vnpl");
    WriteBytes(path, "VnPlayListHeader{Name=Other*Artist=Them*Tracks=1}\r\nTracklist{\r\n"
                     "<File=/o/1.mp3*Name=one>\r\n<File=/o/2.mp3*Name=two>\r\n}\r\n");
    TPlayListModel list;
    // FillList's items are named from "t0" upward, and the checks below rely on that.
    FillList(list, 2);
    list.SetPlayedIndex(1);
    list.VNPL_Load(path, false);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem_(0)->Name, "t0");
    EXPECT_EQ(list.GetItem_(3)->Name, "two");
    EXPECT_EQ(list.PlayedIndex(), 1);
    EXPECT_EQ(list.ListHeader().Name, "Other");
    EXPECT_EQ(list.ListHeader().Tracks, "4");
}

// M3U content is read only from an .m3u file, in any letter case. .CUE goes to the cue reader,
// which names the track performer-title ("P-T"). A .vnpl file holding cue text yields nothing.
TEST(VnplFormat, LoadPicksTheReaderByContentAndExtension) {
    QTemporaryDir dir;
    const QByteArray m3u = "#EXTM3U\r\n#EXTINF:10,Ten\r\nten.mp3\r\n";
    const QByteArray cue = "FILE \"d.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"T\"\r\n"
                           "    PERFORMER \"P\"\r\n    INDEX 01 00:00:00\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        int tracks;
        const char* firstName;
    };
    const Case cases[] = {{"a.m3u", m3u, 1, "Ten"},
                          {"a.M3U", m3u, 1, "Ten"},
                          {"a.txt", m3u, 0, ""},
                          {"a.CUE", cue, 1, "P-T"},
                          {"a.vnpl", cue, 0, ""}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        WriteBytes(path, c.bytes);
        TPlayListModel list;
        list.VNPL_Load(path, true);
        ASSERT_EQ(list.Count(), c.tracks) << c.name;
        if (c.tracks > 0) {
            EXPECT_EQ(list.GetItem_(0)->Name, QString::fromLatin1(c.firstName)) << c.name;
        }
    }
}

// On each bad file, appending keeps the two existing items unchanged and adds only what a valid
// track line gives.
TEST(VnplFormat, BadInputAddsNothingAndKeepsTheListWhenAppending) {
    QTemporaryDir dir;
    QByteArray binary;
    // 131 is odd, so i*131 mod 256 runs through all 256 byte values in every block of 256, sixteen
    // times over in 4096 bytes.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131) & 0xff));
    // A 1,048,576-character path with no header line and no closing "}" still yields one track.
    // The unmarked case, which lacks "Tracklist{", yields none.
    const QByteArray longLine = "Tracklist{\n<File=/" + QByteArray(1 << 20, 'x') + "*Name=long>\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        int added;
    };
    const Case cases[] = {{"empty.vnpl", QByteArray(), 0},
                          {"binary.vnpl", binary, 0},
                          {"long.vnpl", longLine, 1},
                          {"unmarked.vnpl", "<File=/a.mp3*Name=a>\r\n", 0}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        WriteBytes(path, c.bytes);
        TPlayListModel list;
        FillList(list, 2);
        list.VNPL_Load(path, false);
        EXPECT_EQ(list.Count(), 2 + c.added) << c.name;
        EXPECT_EQ(list.GetItem_(0)->Name, "t0") << c.name;
    }
    TPlayListModel list;
    FillList(list, 2);
    list.VNPL_Load(dir.filePath("missing.vnpl"), false);
    EXPECT_EQ(list.Count(), 2);
    list.VNPL_Load(dir.filePath("missing.vnpl"), true); // a new list is emptied even when the file is missing
    EXPECT_EQ(list.Count(), 0);
}

// The saved bytes must equal VnplEncode's output exactly, and no temporary file may remain next to
// the list. Saving into a folder that does not exist must return false.
TEST(VnplFormat, SaveReplacesTheFileWholeAndReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath("CurList.vnpl");
    WriteBytes(path, "old contents");
    TPlayListModel list;
    FillList(list, 3);
    ASSERT_TRUE(list.VNPL_Save(path, list.ListHeader(), TPlayListFormat::VNPL));
    EXPECT_EQ(ReadBytes(path), VnplEncode(list.ListHeader(), list));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"CurList.vnpl"}); // no temporary left

    EXPECT_FALSE(
        list.VNPL_Save(dir.filePath("no/such/folder/x.vnpl"), list.ListHeader(), TPlayListFormat::VNPL));
}

TEST(VnplFormat, FailedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    TPlayListModel list;
    FillList(list, 2000); // tens of kilobytes: written past the file's buffer, straight to the disk
    const QString path = dir.filePath("list.vnpl");
    WriteBytes(path, "keep me");
    bool saved = true;
    {
        // The new list stops part-way, as on a full disk; a size cap stops root as well.
        FileSizeLimit cap(4096);
        // If the cap cannot be set, the save would succeed and the test would prove nothing, so
        // the test stops here.
        ASSERT_TRUE(cap.Active());
        saved = list.VNPL_Save(path, list.ListHeader(), TPlayListFormat::VNPL);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(path), "keep me");
    // QDir::Hidden is included so a dot-named temporary left behind would also be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.vnpl"});
}

// Save, load, save: the second file must match the first byte for byte. Braces in names such as
// "{5}" are masked to "_5_" on the first save and written unchanged on the second.
TEST(VnplFormat, TenThousandTracksRoundTripByteForByte) {
    QTemporaryDir dir;
    TPlayListModel list;
    for (int i = 0; i < 10000; ++i) {
        auto t = std::make_unique<TTrackData>();
        t->filename = QStringLiteral("/music/Альбом %1/%2.flac").arg(i / 12).arg(i);
        t->Name = QStringLiteral("Исполнитель %1 - Песня {%2}").arg(i % 97).arg(i);
        t->OrigName = QString::number(i);
        t->time = i * 7 % 600;
        t->Format = "FLAC";
        t->BitRate = 900 + i % 50;
        t->Freq = i % 2 ? 44100 : 48000;
        // Over 0..9999 this marks 770 tracks as best; the VK and CUE rules below mark 2000 and
        // 1429 tracks.
        t->InBest = i % 13 == 0;
        t->InfoUpdt = i % 3 == 0;
        t->VKFlag = i % 5 == 0;
        if (t->VKFlag) {
            t->aid = QString::number(i * 11);
            t->owner_id = QString::number(-i);
        }
        t->CUEFlag = i % 7 == 0;
        if (t->CUEFlag) {
            t->OneFile = i % 2 == 0;
            t->Index01 = QStringLiteral("%1:00:%2").arg(i % 60).arg(i % 75);
        }
        list.AddItem_(std::move(t));
    }
    const QString first = dir.filePath("first.vnpl");
    const QString second = dir.filePath("second.vnpl");
    ASSERT_TRUE(list.VNPL_Save(first, list.ListHeader(), TPlayListFormat::VNPL));
    TPlayListModel back;
    back.VNPL_Load(first, true);
    ASSERT_EQ(back.Count(), 10000);
    ASSERT_TRUE(back.VNPL_Save(second, back.ListHeader(), TPlayListFormat::VNPL));
    const QByteArray a = ReadBytes(first);
    const QByteArray b = ReadBytes(second);
    // Comparing sizes first gives a short, readable failure before the whole-buffer comparison.
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(back.BestList().size(), list.BestList().size());
    EXPECT_EQ(back.VKLIST().size(), list.VKLIST().size());
}

} // namespace

namespace {

// The reader's track parsing spelled out with TakeListKey, key by key in the writer's order.
TTrackData ReferenceParse(QString line) {
    // A value that toInt rejects becomes 0, as with "bitrate=abc" above.
    auto number = [](const QString& v) {
        bool ok = false;
        const int n = v.toInt(&ok, 10);
        return ok ? n : 0;
    };
    // Each key is taken from the front of the shrinking line. The VK and CUE keys are looked at
    // only when their flag reads "1", so a line that breaks this order loses the keys behind it.
    TTrackData t;
    t.filename = TakeListKey(line, u"File=");
    t.Name = TakeListKey(line, u"Name=");
    t.OrigName = TakeListKey(line, u"OrgName=");
    t.time = number(TakeListKey(line, u"Time="));
    t.Format = TakeListKey(line, u"Format=");
    t.BitRate = number(TakeListKey(line, u"BitRate="));
    t.Freq = number(TakeListKey(line, u"Freq="));
    t.InBest = TakeListKey(line, u"BestFlag=") == "1";
    t.InfoUpdt = TakeListKey(line, u"UpdateFlag=") == "1";
    t.VKFlag = TakeListKey(line, u"VKFlag=") == "1";
    if (t.VKFlag) {
        t.aid = TakeListKey(line, u"aid=");
        t.owner_id = TakeListKey(line, u"owner_id=");
        t.Uploader_id = TakeListKey(line, u"Uploader_id=");
        t.lyrics_id = TakeListKey(line, u"lyrics_id=");
    }
    t.CUEFlag = TakeListKey(line, u"CUEFlag=") == "1";
    if (t.CUEFlag) {
        t.OneFile = TakeListKey(line, u"OneFile=") == "1";
        t.Index01 = TakeListKey(line, u"Index01=");
        t.Index00 = TakeListKey(line, u"Index00=");
    }
    return t;
}

// Lines that break the writer's rules must give the same fields from ParseListItem as from the
// step-by-step TakeListKey reading, so the two never disagree on any input.
TEST(VnplFormat, TrackParsingMatchesTakeListKeyOnOddLines) {
    const char* lines[] = {
        "<File=/a.mp3*Name=A*OrgName=a*Time=1*Format=MP3*BitRate=2*Freq=3*BestFlag=1*UpdateFlag=1*VKFlag=1"
        "*aid=4*owner_id=5*Uploader_id=6*lyrics_id=7*CUEFlag=1*OneFile=1*Index01=00:01:02*Index00=>",
        "<Name=A*File=/a.mp3*OrgName=a*Time=1>",   // keys out of order
        "<File=/a.mp3*OrgName=a*Name=A*Time=1>",   // "Name=" first found inside "OrgName="
        "<File=/a.mp3*Time=1*Name=A>",             // a key behind one not taken yet
        "<File=/x*File=/y*Name=Z>",                // a key twice
        "<File=/a/Name=odd.mp3*Name=A*OrgName=B>", // a key inside a value
        "Name=A<File=/f*Name=B*OrgName=C>",        // a key before the line start
        "<Fi*le=/f*Name=A>",                       // an end mark splitting a key
        "<File=/f}*Name=A}*OrgName=B>",            // "}" inside values
        "<File=/f*Name=A",                         // no closing mark
        "<File=/f}Name=A}Time=5}",                 // no "*" at all
        "<FILE=/f*NAME=a*orgname=b*TIME=-7*FORMAT=X*BITRATE=+5*FREQ= 9*BESTFLAG=1*VKFLAG=1*AID=1*CUEFLAG=1>",
        "",
        "file",
        "<File=*Name=*OrgName=*Time=*>",
    };
    for (const char* text : lines) {
        const QString line = QString::fromLatin1(text);
        const TTrackData a = ParseListItem(line);
        const TTrackData b = ReferenceParse(line);
        EXPECT_EQ(StoredFields(a), StoredFields(b)) << text;
    }
}

} // namespace
