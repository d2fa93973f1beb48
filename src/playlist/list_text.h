#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Text helpers shared by the list formats. List files compare their keys and markers without regard
// to the case of ASCII letters only, so "ß" or the Kelvin sign never match "ss" or "k".

// Position of needle in text at or after from, ASCII letters compared without case; -1 when absent.
qsizetype AsciiIndexOf(QStringView text, QStringView needle, qsizetype from = 0);
inline bool AsciiContains(QStringView text, QStringView needle) {
    return AsciiIndexOf(text, needle) >= 0;
}
bool AsciiEquals(QStringView a, QStringView b);

// The whole file, or nothing when it cannot be opened or is too large to be a list.
std::optional<QByteArray> ReadListFile(const QString& path);

// Lines of list-file bytes: UTF-8 when valid, else the legacy code page; CR LF or a bare LF ends a
// line and a lone CR is dropped.
QStringList DecodeListLines(const QByteArray& bytes);

// The folder of a list file with its trailing "/".
QString ListFolder(const QString& listPath);
// The file-name part of a path or link (after the last "/").
QString FileNamePart(const QString& path);
// The extension of the file-name part without the dot, upper-cased; empty when there is none.
QString UpperExtension(const QString& path);
// "\" separators of a list made on Windows turned into "/".
QString LocalSeparators(QString path);
