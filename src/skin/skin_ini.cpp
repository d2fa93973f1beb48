/*
 * Scans an ini text line by line for one key of one section.
 */
#include "skin/skin_ini.h"

#include "core/text_codec.h"

#include <QStringList>

QString SkinIniValue(const QString& iniText, const QString& section, const QString& key) {
    bool inSection = false;
    for (const QString& rawLine : SplitTextLines(iniText)) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.indexOf(QLatin1Char(']'));
            // A repeated section header turns the search back on, so keys of every same-named
            // section are searched, the first match winning.
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}
