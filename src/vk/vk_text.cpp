/*
 * Turns a Netvora answer stream into one text and decodes the "&amp;" entity.
 */
#include "vk/vk_text.h"

#include "vk/extern_stream.h"

#include <QByteArray>

QString StreamToText(NetvoraStream* stream) {
    TExternStream device(stream);
    if (!device.seek(0))
        return QString();
    QByteArray text;
    bool first = true;
    // A read that returns no bytes ends the loop even if atEnd is still false; LF then CR are
    // stripped, so "a\r\nb\n" becomes "a" CR LF "b".
    while (!device.atEnd()) {
        QByteArray line = device.readLine();
        if (line.isEmpty())
            break;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!first)
            text += "\r\n";
        text += line;
        first = false;
    }
    return DecodeAmpersandEntity(QString::fromUtf8(text));
}

QString DecodeAmpersandEntity(const QString& text) {
    QString result = text;
    // A single left-to-right pass, so "&amp;amp;" becomes "&amp;".
    result.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return result;
}
