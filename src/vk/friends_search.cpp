/*
 * Finds the next user whose Name or uid contains text, ignoring case.
 */
#include "vk/friends_search.h"

int FastSerchUsers(const TUserList& users, const QString& text, int selected, bool newSearch) {
    const int count = static_cast<int>(users.size());
    if (text.isEmpty())
        return count > 0 ? 0 : -1;
    // A new search starts at 0; otherwise it starts after selected. No match returns selected
    // unchanged.
    const int first = newSearch ? 0 : std::max(0, selected + 1);
    for (int i = first; i < count; ++i) {
        const TUser& user = *users[size_t(i)];
        if (user.Name.contains(text, Qt::CaseInsensitive) || user.uid.contains(text, Qt::CaseInsensitive))
            return i;
    }
    return selected;
}
