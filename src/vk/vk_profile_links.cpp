/*
 * Builds a VK profile page address from an owner id and the configured page bases.
 */
#include "vk/vk_profile_links.h"

QString ProfileAddress(const QString& id, const TVkProfileBases& bases) {
    if (id.isEmpty())
        return QString();
    if (id.contains(u'-'))
        return bases.GroupPage + id.mid(1);
    return bases.UserPage + id;
}
