#pragma once

#include <QByteArray>
#include <QString>

// The cover of the playing track as a file MPRIS clients can show (mpris:artUrl). Each picture is
// written once, named by the hash of its bytes, and removed when the player moves on to a track
// with another picture or none, and when the cache goes away.
class CoverCache {
public:
    // folder: where the files go; $XDG_CACHE_HOME/vornel/covers when empty.
    explicit CoverCache(QString folder = {});
    ~CoverCache();
    CoverCache(const CoverCache&) = delete;
    CoverCache& operator=(const CoverCache&) = delete;

    // The file holding image (written when missing); the one used before is removed when it differs.
    // Empty image, or a file that cannot be written: empty, and nothing is kept.
    QString Use(const QByteArray& image, const QString& mimeType);
    void Release();
    QString Current() const { return current_; }

    static QString DefaultFolder();

private:
    QString folder_;
    QString current_;
};
