#pragma once

#include "playlist/track_data.h"

#include <QLocale>
#include <QString>

// The texts shown for one row of a track list.
struct TTrackInfo {
    QString Name;
    QString time; // "nn:ss " under an hour, else "hh:nn:ss"
    QString Format;
    QString BitRate; // kbit/s, or "n/a"
    QString Freq;    // kHz with the locale's decimal separator, or "n/a"
};

// The row texts of a track; locale gives the decimal separator of Freq (the user's by default).
TTrackInfo MakeTrackInfo(const TTrackData& item, const QLocale& locale = QLocale());
