/*
 * Formats byte counts and durations for the download window.
 */
#include "vk/download_text.h"

#include <QLocale>

QString SizeText(qint64 n) {
    // Integer thousands pick the unit. 999 gives 0 and prints as bytes, 1,500 prints as 1.5 in the
    // locale's format, and 1,000,000 reaches megabytes. A negative count also prints as bytes.
    const qint64 thousands = n / 1000;
    const QLocale locale;
    if (thousands <= 0)
        return QString::number(n) + QStringLiteral(" байт");
    if (thousands >= 1000)
        return locale.toString(static_cast<double>(n) / 1000000.0, 'f', 1) + QStringLiteral(" Мб");
    return locale.toString(static_cast<double>(n) / 1000.0, 'f', 1) + QStringLiteral(" Кб");
}

QString ElapsedText(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    // For example, 3725 seconds gives 01:02:05.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
