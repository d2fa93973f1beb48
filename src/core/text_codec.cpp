#include "text_codec.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QStringList>

namespace {

// The one process-wide text setting; guarded because list files are also read off the interface thread.
QMutex codePageMutex;
QString codePageName = QStringLiteral("windows-1251");

} // namespace

QString LegacyCodePage() {
    QMutexLocker lock(&codePageMutex);
    return codePageName;
}

bool SetLegacyCodePage(const QString& name) {
    // Every start sets the page it already has; probing opens ICU's converter tables (about 1 MiB)
    // long before an 8-bit text needs them.
    if (name == LegacyCodePage())
        return true;
    QStringDecoder probe(name.toUtf8().constData());
    if (!probe.isValid())
        return false;
    QMutexLocker lock(&codePageMutex);
    codePageName = name;
    return true;
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decode is lazy: only converting the result sets the error flag.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeLegacyText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder legacy(LegacyCodePage().toUtf8().constData());
    if (!legacy.isValid())
        return QString::fromLatin1(bytes);
    return legacy.decode(bytes);
}

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    QString current;
    for (QChar c : text) {
        if (c == u'\n') {
            lines.append(current);
            current.clear();
        } else if (c != u'\r') {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}
