#pragma once

#include <QString>

#include <memory>
#include <vector>

// A VK user as the friends list and the user library hold it. Fields in this order.
struct TUser {
    QString uid;   // VK user id in decimal digits
    QString Name;  // "first_name", a blank, "last_name"
    QString photo; // full path of the cached photo file, or empty
};
using pUser = TUser*;
// An owning list of users, in order.
using TUserList = std::vector<std::unique_ptr<TUser>>;

// The options of a search.
struct TSearchParams {
    bool AutoComplete = false; // let VK correct the query
    int Sort = 0;              // 0 date added, 1 duration, 2 popularity
    bool Lyrics = false;       // only records with lyrics
};
