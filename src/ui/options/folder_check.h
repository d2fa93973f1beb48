#pragma once

#include <QString>

// True when a file can be created in the folder: tried, as permissions alone do not tell (a
// read-only mount, a full quota, a user who may write anywhere).
bool IsWritableFolder(const QString& folder);
