/*
 * Checks M3U writing, reading and path resolution. M3uEncode writes #EXTM3U and then, for each
 * track, an #EXTINF line with its length and raw title followed by its path, all with CRLF
 * endings. M3uDecode pairs each #EXTINF with a following path line and resolves each path through
 * ResolveM3uPath against the list folder. The round trip saves with the model's VNPL_Save in M3U
 * mode and reads the file back with VNPL_Load.
 */
#include "list_fixtures.h"

#include "playlist/m3u_format.h"

namespace {

TEST(M3uFormat, WritesExtinfLinesWithoutHeaderOrMasking) {
    TPlayListModel list;
    auto a = MakeTrack("A*<b>", "C:\\Music\\a.mp3");
    // The length of 215 seconds is written as a plain number of seconds.
    a->time = 215;
    list.AddItem_(std::move(a));
    auto radio = MakeTrack("Radio", "http://radio.example/live");
    // A length of -1 is written through as it is, as the second expected #EXTINF line shows.
    radio->time = -1;
    list.AddItem_(std::move(radio));
    EXPECT_EQ(M3uEncode(list), QByteArray("#EXTM3U\r\n#EXTINF:215,A*<b>\r\nC:\\Music\\a.mp3\r\n"
                                          "#EXTINF:-1,Radio\r\nhttp://radio.example/live\r\n"));
}

TEST(M3uFormat, PathsAreResolvedAgainstTheListFolder) {
    struct Case {
        const char* line;
        const char* resolved;
    };
    const Case cases[] = {
        {"C:\\Music\\a.mp3", "C:\\Music\\a.mp3"},                   // drive-letter path: unchanged
        {"/srv/music/a.mp3", "/srv/music/a.mp3"},                   // absolute on this platform
        {"http://radio.example/live", "http://radio.example/live"}, // links of any scheme stay
        {"HTTPS://x.example/a.mp3", "HTTPS://x.example/a.mp3"},
        {"rtsp://x.example/s", "rtsp://x.example/s"},
        {"file:///srv/My%20Music/b.ogg", "/srv/My Music/b.ogg"}, // a file URL becomes its path
        {"sub/c.mp3", "/lists/sub/c.mp3"},
        {"sub\\d.mp3", "/lists/sub/d.mp3"},                          // Windows separators of a relative path
        {"\\\\server\\share\\e.mp3", "/lists///server/share/e.mp3"}, // UNC counts as relative
        {"1://odd", "/lists/1://odd"},                               // not a scheme
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveM3uPath(QString::fromLatin1(c.line), "/lists/"), QString::fromLatin1(c.resolved))
            << c.line;
}

TEST(M3uFormat, ReadsTitlesLengthsAndNames) {
    // Four tracks come out of this. A non-numeric length reads as 0. A comment line between an
    // #EXTINF and its path does not break the pair. An #EXTINF followed by another #EXTINF instead
    // of a path gives no track of its own. Spaces and tabs around lines are trimmed.
    const QByteArray bytes = "#EXTM3U\r\n"
                             "#EXTINF:-1,Radio\r\n"
                             "http://radio.example/stream\r\n"
                             "\r\n"
                             "  #EXTINF:abc,Broken length  \r\n"
                             "# a comment\r\n"
                             "music/song.flac\r\n"
                             "#EXTINF:30,Dropped: no path follows\r\n"
                             "#extinf:12\r\n"
                             "/srv/no title.mp3\n"
                             "\tplain.ogg\t\r\n";
    const std::vector<TTrackData> tracks = M3uDecode(bytes, "/lists/");
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_EQ(tracks[0].Name, "Radio");
    EXPECT_EQ(tracks[0].time, -1);
    EXPECT_EQ(tracks[0].filename, "http://radio.example/stream");
    EXPECT_EQ(tracks[1].Name, "Broken length");
    EXPECT_EQ(tracks[1].time, 0);
    // The relative line is joined to /lists/, and its upper-cased extension fills Format.
    EXPECT_EQ(tracks[1].filename, "/lists/music/song.flac");
    EXPECT_EQ(tracks[1].Format, "FLAC");
    EXPECT_EQ(tracks[2].Name, "no title.mp3"); // no title: the file name, extension kept
    EXPECT_EQ(tracks[2].time, 0);
    EXPECT_EQ(tracks[3].Name, "plain.ogg");
    EXPECT_EQ(tracks[3].filename, "/lists/plain.ogg");
    // Decoded records start unread: OrigName equals Name, InfoUpdt is set, and no flags or bit
    // rate come from the file.
    for (const TTrackData& t : tracks) {
        EXPECT_EQ(t.OrigName, t.Name);
        EXPECT_TRUE(t.InfoUpdt);
        EXPECT_FALSE(t.InBest || t.VKFlag || t.CUEFlag);
        EXPECT_EQ(t.BitRate, 0);
    }
}

TEST(M3uFormat, RoundTripKeepsNamesLengthsAndPathsOnly) {
    QTemporaryDir dir;
    TPlayListModel list;
    auto a = MakeTrack(QStringLiteral("Ария - Штиль"), "C:\\Music\\a.mp3");
    a->time = 300;
    a->InBest = true;
    a->BitRate = 320;
    list.AddItem_(std::move(a));
    auto b = MakeTrack("Stream", "http://radio.example/live");
    b->time = -1;
    list.AddItem_(std::move(b));
    list.AddItem_(MakeTrack("Local", "/srv/x.ogg"));
    const QString path = dir.filePath("out.m3u");
    ASSERT_TRUE(list.VNPL_Save(path, list.ListHeader(), TPlayListFormat::M3U));

    TPlayListModel back;
    back.VNPL_Load(path, true);
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.GetItem_(i)->Name, list.GetItem_(i)->Name);
        EXPECT_EQ(back.GetItem_(i)->time, list.GetItem_(i)->time);
        EXPECT_EQ(back.GetItem_(i)->filename, list.GetItem_(i)->filename);
    }
    // The favourite mark and the bit rate are not written to M3U, so the reloaded record has false
    // and 0.
    EXPECT_FALSE(back.GetItem_(0)->InBest);
    EXPECT_EQ(back.GetItem_(0)->BitRate, 0);
}

} // namespace
