#include "playlist/list_text.h"

#include "core/text_codec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A list of a million tracks stays well below this; anything larger is not a list.
constexpr qint64 kMaxListFileSize = qint64(1) << 30;

inline char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

} // namespace

qsizetype AsciiIndexOf(QStringView text, QStringView needle, qsizetype from) {
    const qsizetype n = needle.size();
    if (from < 0)
        from = 0;
    if (n == 0)
        return from <= text.size() ? from : -1;
    const char16_t first = AsciiLower(needle[0].unicode());
    const char16_t* t = text.utf16();
    const char16_t* k = needle.utf16();
    for (qsizetype i = from; i + n <= text.size(); ++i) {
        if (AsciiLower(t[i]) != first)
            continue;
        qsizetype j = 1;
        while (j < n && AsciiLower(t[i + j]) == AsciiLower(k[j]))
            ++j;
        if (j == n)
            return i;
    }
    return -1;
}

bool AsciiEquals(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
            return false;
    }
    return true;
}

std::optional<QByteArray> ReadListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxListFileSize)
        return std::nullopt;
    return file.readAll();
}

QStringList DecodeListLines(const QByteArray& bytes) { return SplitTextLines(DecodeLegacyText(bytes)); }

QString ListFolder(const QString& listPath) {
    QString folder = QFileInfo(listPath).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString UpperExtension(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QString LocalSeparators(QString path) { return path.replace(u'\\', u'/'); }
