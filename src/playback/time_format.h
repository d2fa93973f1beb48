#pragma once

#include <QString>

// "nn:ss" below an hour of track length, "hnn:ss" from 3600 s on. Seconds wrap at a day, as a
// day-fraction time format does; negative values show as zero.
QString FormatTrackTime(int seconds, int trackLength);

// The two time labels: Label1 "[elapsed]" (or "[remaining]" when counting down) and Label3
// "[total/ elapsed]".
struct TimeLabelTexts {
    QString Label1;
    QString Label3;
};
TimeLabelTexts MakeTimeLabels(int elapsed, int trackLength, bool countDown);
