/*
 * Walks a folder tree by raw byte names with POSIX calls, because names that are not valid UTF-8
 * cannot be carried as Qt text. Each folder, and each file whose extension is in masks, that fails
 * a strict UTF-8 decode is collected; nothing beneath such a folder is entered. Folders already
 * visited are recognised by device and inode. NotAddedMessage turns the result into the user's
 * message.
 */
#include "playlist/undecodable_names.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace {

bool IsUtf8(const QByteArray& bytes) {
    // A stateless decoder judges these bytes alone, so hasError reflects only this name.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text)
    return !decoder.hasError();
}

bool MatchesMasks(const QByteArray& name, const QString& masks) {
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return false;
    // The mask is searched for as "*.ext;" regardless of case: "a.MP3" looks for "*.MP3;", which
    // matches "*.mp3;". A mask is therefore found only when a ';' follows it.
    return masks.contains(u'*' + QString::fromUtf8(name.mid(dot)) + u';', Qt::CaseInsensitive);
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

void Search(const QByteArray& folder, const QString& masks, QStringList& found,
            QSet<QPair<dev_t, ino_t>>& seen) {
    struct stat self {};
    if (stat(folder.constData(), &self) != 0 || !S_ISDIR(self.st_mode))
        return;
    // A link back to a parent would otherwise send the search round for ever.
    if (seen.contains({self.st_dev, self.st_ino}))
        return;
    seen.insert({self.st_dev, self.st_ino});
    // The DirCloser deleter closes the directory on every return path.
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.constData()));
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + name;
        // The entry's own type spares a stat per file; links and file systems that give none are asked.
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isDir = stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (!IsUtf8(name)) {
            // The folder search never enters a folder it cannot name, so all below it is lost too.
            if (isDir || MatchesMasks(name, masks))
                found.append(QString::fromUtf8(path));
            continue;
        }
        if (isDir)
            Search(path + '/', masks, found, seen);
    }
}

} // namespace

QStringList FindUndecodableNames(const QString& folder, const QString& masks) {
    QStringList found;
    if (folder.isEmpty())
        return found;
    // encodeName gives the file system's byte form of the folder; the added '/' lets Search append
    // entry names directly.
    QByteArray start = QFile::encodeName(folder);
    if (!start.endsWith('/'))
        start += '/';
    QSet<QPair<dev_t, ino_t>> seen;
    Search(start, masks, found, seen);
    // Sorting makes the order independent of readdir's order.
    found.sort();
    return found;
}

QString NotAddedMessage(const QStringList& names) {
    QString text = QStringLiteral("Не удалось добавить в список (имя не в кодировке UTF-8):");
    // Example: with 20 names, the first 15 are shown one per line, followed by "... и ещё 5".
    for (qsizetype i = 0; i < names.size() && i < kShownNames; ++i)
        text += u'\n' + names[i];
    if (names.size() > kShownNames)
        text += QStringLiteral("\n... и ещё %1").arg(names.size() - kShownNames);
    return text;
}
