#pragma once

#include <QByteArray>
#include <QString>

// The code-list text in which forwarded command-line names travel: the number of UTF-16 code units,
// "%", then every code unit in decimal followed by "%" ("ab" -> "2%97%98%", "" -> "0%").
QByteArray EncodeCodeList(const QString& text);
// The inverse. Malformed text gives back the code units read before the fault.
QString DecodeCodeList(const QByteArray& bytes);
