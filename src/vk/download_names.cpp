/*
 * Builds the target names of downloads. Outside text becomes a single file name through
 * ConfinedFileName, the extension comes only from the link's path, and FitTargetPath cuts the name
 * first to the path's character limit and then to the file name's byte limit. CanWriteFilesInto
 * checks a folder by trying to write a temporary file in it.
 */
#include "vk/download_names.h"

#include "core/name_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>

namespace {

// A limit in characters on folder + name, not counting the extension.
constexpr int kMaxPathChars = 250;
// A limit in UTF-8 bytes on name + extension.
constexpr int kMaxNameBytes = 255;

bool OnlyDots(const QString& text) {
    for (QChar c : text) {
        if (c != u'.')
            return false;
    }
    return true;
}

// Cuts name until name + ext fits the bytes a file name may take; whole characters only.
QString FitNameBytes(QString name, const QString& ext) {
    // For example, ".mp3" takes 4 bytes and leaves 251 for the name. Cyrillic letters take 2 bytes
    // each, so about 125 of them fit.
    const qsizetype budget = kMaxNameBytes - ext.toUtf8().size();
    // TruncateText is called with one character fewer each time, until the name fits in the budget
    // or is empty.
    while (!name.isEmpty() && name.toUtf8().size() > budget)
        name = TruncateText(name, static_cast<int>(name.size() - 1));
    return name;
}

} // namespace

QString ConfinedFileName(const QString& text) {
    const QString name = SafeFileName(text).trimmed();
    // "", ".", ".." and "..." all become kUntitledName, so the name can never point at the folder
    // itself or the folder above it.
    return name.isEmpty() || OnlyDots(name) ? kUntitledName : name;
}

QString LinkExtension(const QString& link) {
    const QString path = QUrl(link.trimmed()).path();
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString last = path.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    // No dot, or a dot only at the start as in "/.hidden", means there is no extension.
    if (dot <= 0)
        return {};
    const QString ext = last.mid(dot + 1).toLower();
    // "song.flac" gives ".flac", but "x.mpeg4a" gives nothing, because six characters is too long.
    if (ext.isEmpty() || ext.size() > 5)
        return {};
    for (QChar c : ext) {
        if (!(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9'))
            return {};
    }
    return u'.' + ext;
}

QString FitTargetPath(const QString& folder, const QString& name, const QString& ext) {
    // At least one character is kept for the name, even when the folder alone takes all 250.
    const int room = std::max(kMaxPathChars - static_cast<int>(folder.size()), 1);
    QString fitted = FitNameBytes(TruncateText(name, room), ext).trimmed();
    // Cutting and then trimming can leave nothing or only dots, and that falls back to
    // kUntitledName.
    if (fitted.isEmpty() || OnlyDots(fitted))
        fitted = kUntitledName;
    return folder + fitted + ext;
}

QString GroupTargetPath(const TTrackData& track, long long number, long long span, bool numbered,
                        TGroupNaming naming, const QString& folder) {
    const bool byTitle = naming == TGroupNaming::ByTitle;
    const QString base = ConfinedFileName(byTitle ? track.OrigName : track.aid);
    // Only names by title get a number prefix; names by record id never do.
    const QString prefix = byTitle && numbered ? NumberPrefix(number, span) : QString();
    return FitTargetPath(folder, prefix + base, LinkExtension(track.filename));
}

QString DragOutTempPath(const TTrackData& track, const QString& tempFolder) {
    QString folder = tempFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return FitTargetPath(folder, ConfinedFileName(track.OrigName), QStringLiteral(".mp3"));
}

bool CanWriteFilesInto(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return false;
    // The path is walked up to the nearest folder that exists. Reaching the root without finding
    // one gives false.
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            return false;
        existing = parent;
    }
    if (!QFileInfo(existing).isDir())
        return false;
    // Qt replaces XXXXXX with unique characters, and the temporary file is removed when probe goes
    // out of scope, so nothing stays behind.
    QTemporaryFile probe(existing + QStringLiteral("/.vornel-write-test-XXXXXX"));
    return probe.open();
}
