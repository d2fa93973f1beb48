#pragma once

#include <QString>

// Where the VK profile pages live. Both bases are settings (section Options) so that a mirror or a
// changed address needs no new build.
struct TVkProfileBases {
    static constexpr const char* kUserPageKey = "VkUserPage";
    static constexpr const char* kGroupPageKey = "VkGroupPage";
    static constexpr const char* kDefaultUserPage = "https://vk.com/id";
    static constexpr const char* kDefaultGroupPage = "https://vk.com/club";

    QString UserPage = QString::fromLatin1(kDefaultUserPage);
    QString GroupPage = QString::fromLatin1(kDefaultGroupPage);
};

// The profile address of a VK owner id: a group id (one holding "-") gives the group page followed
// by the id without its first character, any other id the user page followed by the id. An empty id
// gives an empty address.
QString ProfileAddress(const QString& id, const TVkProfileBases& bases);
