#pragma once

#include <QStringList>

class QMimeData;

// The local file names a drag from a file manager carries (file URLs), in the order given.
// The main window's drop target uses the same helpers.
QStringList DroppedFileNames(const QMimeData* mime);
bool CarriesFileNames(const QMimeData* mime);
