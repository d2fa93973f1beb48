#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace lorvane {

class TagFile;

struct FileInfoRow {
    QString caption; // "Sample rate:"
    QString value;   // empty when the file is not valid (the validity row then says "No")
};

// The "File info" rows of a dialog's file, in display order.
QList<FileInfoRow> FileInfoRows(const TagFile& file, const QLocale& locale = QLocale::system());

// Fixed-point text with the locale's decimal separator and no group separators: minIntegerDigits 0
// drops a lone leading zero (0.5 with one decimal gives ".5"), 2 pads to two digits ("05.00").
QString FormatFixed(double value, int decimals, int minIntegerDigits, const QLocale& locale);

} // namespace lorvane
