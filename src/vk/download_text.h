#pragma once

#include <QString>

// A byte count for people: "999 байт", "1,5 Кб", "12,3 Мб" (one decimal in the locale's number
// format, thousands separated).
QString SizeText(qint64 n);

// A duration in whole seconds as "hh:mm:ss"; hours go past 99 rather than wrap.
QString ElapsedText(qint64 seconds);
