#pragma once

#include <QString>

// The indexes a group download covers, from the "С " and "По " fields as typed (numbers from 1).
struct TGroupRange {
    int first = 0;
    int last = -1;
};

// first = from - 1, or 0 when that is below 0, past the last index or no number; last = to - 1, or
// the last index when that is below 0, past it or no number. An empty list gives last = -1.
TGroupRange GroupRangeFrom(const QString& from, const QString& to, int count);

// The folder a list is downloaded into: folder + the list's name as a plain file name + "/". A list
// without a name goes straight into folder.
QString GroupFolder(const QString& folder, const QString& listName);
