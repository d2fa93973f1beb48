/*
 * Helpers for a group download: they turn the typed range fields into list indexes, and pick the
 * folder a list is saved in.
 */
#include "vk/download_group.h"

#include "vk/download_names.h"

TGroupRange GroupRangeFrom(const QString& from, const QString& to, int count) {
    const int lastIndex = count - 1;
    bool ok = false;
    // The fields count from 1. For example, "3" with count 10 gives first = 2; "0", "abc" or "11"
    // give 0.
    int first = from.trimmed().toInt(&ok) - 1;
    if (!ok || first < 0 || first > lastIndex)
        first = 0;
    int last = to.trimmed().toInt(&ok) - 1;
    // For example, "20" with count 10 gives last = 9. With count 0, lastIndex is -1, and that is
    // what last becomes.
    if (!ok || last < 0 || last > lastIndex)
        last = lastIndex;
    return {first, last};
}

QString GroupFolder(const QString& folder, const QString& listName) {
    QString base = folder;
    // A slash is added only to a folder that is not empty, so an empty folder stays a relative
    // start.
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    if (listName.trimmed().isEmpty())
        return base;
    return base + ConfinedFileName(listName) + u'/';
}
