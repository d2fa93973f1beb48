#pragma once

#include <QByteArray>
#include <QString>

// Eight-bit text from list files, CUE sheets and settings made on Windows: valid UTF-8 is taken as
// it is, anything else is decoded with the legacy code page (Options key LegacyCodePage).
QString DecodeLegacyText(const QByteArray& bytes);

// The code page used for bytes that are not valid UTF-8; "windows-1251" until set.
QString LegacyCodePage();
// Takes effect for every later decode; an unknown name keeps the previous code page and returns false.
bool SetLegacyCodePage(const QString& name);

// True when the bytes form valid UTF-8 (an empty text is valid).
bool IsValidUtf8(const QByteArray& bytes);

// Lines of a text file: CR LF and bare LF end a line, a lone CR is dropped, a trailing empty line is not
// returned.
QStringList SplitTextLines(const QString& text);
