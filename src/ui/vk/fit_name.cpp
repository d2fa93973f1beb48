/*
 * Fits a friend's name into the row width left beside the photo, measured in bold.
 */
#include "ui/vk/fit_name.h"

#include "skin/list_painting.h"

#include <QFontMetrics>

QString FitName(const QString& name, int rowWidth, int photoWidth, const QFont& defaultFont) {
    QFont bold = defaultFont;
    bold.setBold(true);
    return ShortenItemName(name, QFontMetrics(bold), rowWidth - photoWidth - 37);
}
