#pragma once

#include <QFont>
#include <QString>

// A friend's name made to fit its row: measured in the default font in bold, cut three characters
// at a time from its end while wider than rowWidth − photoWidth − 37 and at least 4 characters long,
// then "..." appended. A name that fits is returned unchanged.
QString FitName(const QString& name, int rowWidth, int photoWidth, const QFont& defaultFont = QFont());
