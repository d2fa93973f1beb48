#pragma once

#include "vk/vk_user.h"

#include <QString>

#include <memory>

class TVkRequests;
class TNetvoraBinding;

// The VK users whose audio the user keeps at hand. Entry 0 is the signed-in user and is never
// written; the others live in "VK_Lib.Vlb", one "<uid;name>" line each.
class TVkUserLibrary {
public:
    static constexpr const char* kFileName = "VK_Lib.Vlb";

    bool IsEmpty() const { return FUsers.empty(); }
    int Count() const { return static_cast<int>(FUsers.size()); }
    const TUser& User(int index) const { return *FUsers[static_cast<size_t>(index)]; }

    // The signed-in user (without photo) as entry 0, then the users of the file. Nothing when not
    // signed in. A missing file leaves only the signed-in user.
    void Build(const TVkRequests& requests, const TNetvoraBinding& netvora, const QString& filePath);
    // Appends the users of the file's lines; a line without the expected marks is kept as a user
    // with partial or empty fields.
    void ReadFile(const QString& filePath);
    // Rewrites the file with entries 1 to the last, only when there is more than the signed-in user.
    // True when written or when there was nothing to write.
    bool Save(const QString& filePath) const;
    void Add(std::unique_ptr<TUser> user);
    // Entry 0 cannot be removed; false then or for an index out of range.
    bool Remove(int index);
    // Entry 0 becomes user (a change of account); nothing happens to an empty library.
    void ReplaceFirst(std::unique_ptr<TUser> user);
    // Entry 0 follows a change of account; true when it was replaced.
    bool FollowAccount(const TVkRequests& requests, const TNetvoraBinding& netvora);

    static TUser ParseLine(const QString& line);
    static QString FormatLine(const TUser& user);

private:
    TUserList FUsers;
};
