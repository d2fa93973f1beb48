/*
 * Probes by creating a uniquely named temporary file, which QTemporaryFile deletes on leaving
 * scope.
 */
#include "ui/options/folder_check.h"

#include <QFileInfo>
#include <QTemporaryFile>

bool IsWritableFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.vornel-write-test-XXXXXX"));
    return probe.open();
}
