/*
 * Scratch-folder helpers: every path is joined under one temporary folder removed with the object,
 * and Write creates missing parent folders first. A failed open writes nothing yet still returns
 * the path. TrackNames reads names by index.
 */
#include "support/test_files.h"

#include "playlist/track_list_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TScratch::TScratch() {
    FDir.setAutoRemove(true);
}

QString TScratch::Path(const QString& relative) const {
    return FDir.path() + QLatin1Char('/') + relative;
}

QString TScratch::Write(const QString& relative, const QByteArray& bytes) const {
    const QString path = Path(relative);
    // Without this, writing "a/b/c.txt" would fail when a/b does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString TScratch::Touch(const QString& relative) const {
    return Write(relative, QByteArray());
}

QString TScratch::MakeDir(const QString& relative) const {
    const QString path = Path(relative);
    QDir().mkpath(path);
    return path;
}

QStringList TrackNames(const TPlayListModel& model) {
    QStringList names;
    for (int i = 0; i < model.Count(); ++i)
        names << model.GetItem_(i)->Name;
    return names;
}
