/*
 * Checks MakeTrackInfo, which turns a track record into display strings. The length shows as
 * minutes and seconds with a trailing space below an hour, and as hours, minutes and seconds from
 * an hour. The frequency shows in kHz and the bit rate as a number, both formatted with the given
 * locale, and either shows n/a when it is zero.
 */
#include "list_fixtures.h"

#include "playlist/track_info.h"

namespace {

TEST(TrackInfo, LengthIsMinutesUnderAnHourAndAClockFromAnHour) {
    struct Case {
        qint32 seconds;
        const char* shown;
    };
    // 90061 seconds is 25 h 1 min 1 s yet shows as 01:01:01, so the hours wrap at a day; -1 shows
    // as zero.
    for (const Case c : {Case{0, "00:00 "}, Case{215, "03:35 "}, Case{3599, "59:59 "}, Case{3600, "01:00:00"},
                         Case{90061, "01:01:01"}, Case{-1, "00:00 "}}) {
        TTrackData track;
        track.time = c.seconds;
        EXPECT_EQ(MakeTrackInfo(track).time, QString::fromLatin1(c.shown)) << c.seconds;
    }
}

TEST(TrackInfo, FiguresUseTheLocaleAndShowNaWhenUnknown) {
    TTrackData track;
    track.Name = "Song";
    track.Format = "FLAC";
    track.BitRate = 320;
    track.Freq = 44100;
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German, QLocale::Germany);
    // 44100 shows as 44.1 in the C locale and 44,1 in German; 48000 drops the fraction and shows
    // as 48.
    EXPECT_EQ(MakeTrackInfo(track, c).Freq, "44.1");
    EXPECT_EQ(MakeTrackInfo(track, german).Freq, "44,1");
    EXPECT_EQ(MakeTrackInfo(track, c).BitRate, "320");
    EXPECT_EQ(MakeTrackInfo(track, c).Name, "Song");
    EXPECT_EQ(MakeTrackInfo(track, c).Format, "FLAC");
    track.Freq = 48000;
    EXPECT_EQ(MakeTrackInfo(track, german).Freq, "48");
    track.Freq = 0;
    track.BitRate = 0;
    EXPECT_EQ(MakeTrackInfo(track, c).Freq, "n/a");
    EXPECT_EQ(MakeTrackInfo(track, c).BitRate, "n/a");
}

} // namespace
