#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The "Кодировка старых файлов:" row: the code pages offered and a sample of 8-bit text to preview.

// windows-1251 first (the default), then the other usual single-byte code pages, KOI8-R and KOI8-U;
// only those this system can decode.
QStringList LegacyCodePageChoices();

// The first 8-bit text that is not UTF-8 found in the given files (list files and CUE sheets: a
// line; other files: the title or artist of an ID3v1 tag), looking at no more than a few dozen
// files and a few kilobytes of each; empty when there is none.
QByteArray FindLegacySample(const QStringList& paths);
// A text made on Windows in windows-1251, for when the list holds no 8-bit text.
QByteArray BuiltInLegacySample();
// How the bytes read in the code page, on one line.
QString PreviewLegacyText(const QByteArray& bytes, const QString& codePage);
