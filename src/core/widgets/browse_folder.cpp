/*
 * Shows the folder picker, starting at the home folder when no start is given, and returns the
 * choice ending in "/", or empty when cancelled.
 */
#include "browse_folder.h"

#include <QDir>
#include <QFileDialog>

QString BrowseForFolder(QWidget* parent, const QString& startFolder) {
    QString folder = QFileDialog::getExistingDirectory(
        parent, QString::fromUtf8("Выберите папку"), startFolder.isEmpty() ? QDir::homePath() : startFolder);
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(u'/'))
        folder.append(u'/');
    return folder;
}
