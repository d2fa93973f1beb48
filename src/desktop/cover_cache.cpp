/*
 * Names each cover by the SHA-256 hex of its bytes plus a suffix sniffed from the first bytes,
 * writes it atomically when missing, and remembers it as current_. Release deletes the remembered
 * file; Use calls it whenever the picture changes, and the destructor calls it too.
 */
#include "desktop/cover_cache.h"

#include "core/atomic_file.h"
#include "core/xdg_paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The file's suffix from what the bytes are, not from the tag's claim.
QString Suffix(const QByteArray& image, const QString& mimeType) {
    if (image.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (image.startsWith("\xff\xd8"))
        return QStringLiteral("jpg");
    if (image.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (image.startsWith("BM"))
        return QStringLiteral("bmp");
    // Bytes with no recognised signature fall back to the MIME type: png if it mentions png,
    // otherwise jpg.
    return mimeType.contains(QStringLiteral("png")) ? QStringLiteral("png") : QStringLiteral("jpg");
}

} // namespace

CoverCache::CoverCache(QString folder) : folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {}

CoverCache::~CoverCache() {
    Release();
}

QString CoverCache::DefaultFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = HomeFolder() + QStringLiteral("/.cache");
    // Example: XDG_CACHE_HOME=/tmp/c/ gives /tmp/c/vornel/covers; when it is unset or relative,
    // the folder is HomeFolder() plus /.cache.
    return QDir::cleanPath(cache) + QStringLiteral("/vornel/covers");
}

QString CoverCache::Use(const QByteArray& image, const QString& mimeType) {
    if (image.isEmpty()) {
        Release();
        return {};
    }
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()) + u'.' +
        Suffix(image, mimeType);
    const QString path = folder_ + u'/' + name;
    // Same picture as last time and its file still present: returned without rewriting or removing
    // it.
    if (path == current_ && QFileInfo(path).isFile())
        return current_;
    // The old file goes before the new one is written, so after a failed write nothing is kept and
    // current_ is empty.
    Release();
    // The name is the content's hash: a file already there holds these very bytes.
    if (!QFileInfo(path).isFile() && !(QDir().mkpath(folder_) && WriteFileAtomically(path, image)))
        return {};
    current_ = path;
    return current_;
}

void CoverCache::Release() {
    if (!current_.isEmpty())
        QFile::remove(current_);
    current_.clear();
}
