#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with data: written to a temporary file in the same folder, flushed,
// then renamed over the old one, so a crash or a full disk never leaves half a file.
// Returns false (the old file untouched) when the temporary file cannot be written or renamed.
bool WriteFileAtomically(const QString& path, const QByteArray& data);
