/*
 * Formats playback seconds as clock text for the time labels; MakeTimeLabels builds both bracketed
 * labels through FormatTrackTime.
 */
#include "playback/time_format.h"

namespace {

constexpr int kSecondsPerDay = 86400;

// Correct only for 0 to 99; callers pass values already taken modulo 60.
void AppendTwoDigits(QString& out, int value) {
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

} // namespace

QString FormatTrackTime(int seconds, int trackLength) {
    seconds = seconds < 0 ? 0 : seconds % kSecondsPerDay;
    QString out;
    out.reserve(9);
    // Like a time-of-day format: minutes never exceed 59; the hour shows only for long tracks.
    if (trackLength >= 3600) {
        out += QString::number(seconds / 3600);
        out += u':';
    }
    AppendTwoDigits(out, (seconds / 60) % 60);
    out += u':';
    AppendTwoDigits(out, seconds % 60);
    return out;
}

TimeLabelTexts MakeTimeLabels(int elapsed, int trackLength, bool countDown) {
    TimeLabelTexts t;
    // Counting down, a 250 s track at 70 s shows [03:00].
    const int shown = countDown ? trackLength - elapsed : elapsed;
    t.Label1 = u'[' + FormatTrackTime(shown, trackLength) + u']';
    // Label3 reuses Label1 without its opening bracket: 250 s at 70 s gives [04:10/ 01:10].
    t.Label3 = u'[' + FormatTrackTime(trackLength, trackLength) + QStringLiteral("/ ") + t.Label1.mid(1);
    return t;
}
