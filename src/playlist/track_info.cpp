/*
 * Turns a track record's stored figures into the texts of its list row: the length as a clock, and
 * the bit rate and frequency as numbers or "n/a" while they are still 0.
 */
#include "playlist/track_info.h"

namespace {

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Examples: 125 gives "02:05 " (with a trailing space), 3725 gives "01:02:05", and the hours wrap
// at 24, so 90000 gives "01:00:00".
QString FormatLength(qint32 seconds) {
    // A live stream stores -1 ("unknown"); it shows as an empty length instead of a clock wrapped backwards.
    const int s = seconds < 0 ? 0 : seconds;
    if (s >= 3600)
        return TwoDigits((s / 3600) % 24) + u':' + TwoDigits((s / 60) % 60) + u':' + TwoDigits(s % 60);
    return TwoDigits(s / 60) + u':' + TwoDigits(s % 60) + u' ';
}

} // namespace

TTrackInfo MakeTrackInfo(const TTrackData& item, const QLocale& locale) {
    TTrackInfo info;
    info.Name = item.Name;
    info.Format = item.Format;
    info.time = FormatLength(item.time);
    info.BitRate = item.BitRate == 0 ? QStringLiteral("n/a") : QString::number(item.BitRate);
    if (item.Freq == 0) {
        info.Freq = QStringLiteral("n/a");
    } else {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        // The frequency is shown in kHz in its shortest form: 44100 gives "44.1" (or "44,1" under
        // a comma locale), and 48000 gives "48".
        info.Freq = plain.toString(item.Freq / 1000.0, 'f', QLocale::FloatingPointShortest);
    }
    return info;
}
