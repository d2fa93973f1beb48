#pragma once

#include "vk/vk_user.h"

#include <QString>

// The friends list's quick search: the row to select for text. An empty text gives row 0 (or -1
// for an empty list). Otherwise the rows from 0 (newSearch) or from the one after selected are
// searched for a user whose name or uid contains text, ignoring case; without a match the
// selection stays.
int FastSerchUsers(const TUserList& users, const QString& text, int selected, bool newSearch);
