#include "name_helpers.h"

#include "natural_order.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The extension of a file name, dot included; empty when the name has no dot.
QString NameExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool MatchesMasks(const QString& name, const QString& masks) {
    const QString extension = NameExtension(name);
    if (extension.isEmpty())
        return false;
    return masks.contains(u'*' + extension + u';', Qt::CaseInsensitive);
}

void SearchFolder(const QString& folder, const QString& masks, QStringList& list,
                  const std::function<void()>& yield, QSet<QString>& visited) {
    // A link back to a parent would otherwise send the search round for ever.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    // The file system's own order is arbitrary; people expect the order their file manager shows.
    QFileInfoList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        entries.append(it.fileInfo());
    }
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return NaturalLess(a.fileName(), b.fileName()); });
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (MatchesMasks(name, masks))
            list.append(folder + name);
        if (entry.isDir())
            SearchFolder(folder + name + u'/', masks, list, yield, visited);
        if (yield)
            yield();
    }
}

} // namespace

void FindFiles(const QString& folder, const QString& masks, QStringList& list,
               const std::function<void()>& yield) {
    if (folder.isEmpty())
        return;
    QSet<QString> visited;
    SearchFolder(folder.endsWith(u'/') ? folder : folder + u'/', masks, list, yield, visited);
}

bool IsLink(const QString& path) {
    return path.contains(QLatin1String("://"));
}

QString ExtractDisplayName(const QString& path) {
    if (IsLink(path)) {
        const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u':'));
        return path.mid(cut + 1);
    }
    return FileNamePart(path);
}

QString ExtractBaseName(const QString& path) {
    // The extension is taken from the display name itself: for a link the path's own extension may
    // reach back over "/" and ":" and is longer than the name.
    const QString name = ExtractDisplayName(path);
    return name.left(name.size() - NameExtension(name).size());
}

QString SafeFileName(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case u'\\':
        case u'/':
        case u':':
        case u'?':
        case u'*':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
        case u'\n':
        case u'\r':
        case u'\0':
            c = u' ';
            break;
        default:
            break;
        }
    }
    return out;
}

QString TruncateText(const QString& text, int n) {
    if (n <= 0)
        return {};
    if (text.size() <= n)
        return text;
    // Half a surrogate pair is no character at all.
    if (text[n - 1].isHighSurrogate() && text[n].isLowSurrogate())
        --n;
    return text.left(n);
}

QString UniqueFileName(const QString& folder, const QString& name, const QString& ext, int n) {
    QString base = folder + name;
    long long k = n;
    while (QFileInfo::exists(base + ext)) {
        ++k;
        base = folder + name + u'(' + QString::number(k) + u')';
    }
    return base;
}

QString NumberPrefix(long long number, long long total) {
    const QString digits = QString::number(number);
    const qsizetype totalDigits = QString::number(total).size();
    const QString zeros = QStringLiteral("000000").left(std::max<qsizetype>(totalDigits - 1, 0));
    const qsizetype padding = totalDigits - digits.size();
    return (padding > 0 ? zeros.left(padding) : QString()) + digits + u'_';
}
