/*
 * Builds the options table from the two macro lists: each line becomes an OptionRow with the field
 * name as its key, a member pointer to the PlayerOptions field, its range, and whether the options
 * save writes it. The stored rows come first, then the hand-set ones. A lookup by member pointer
 * scans the rows in order.
 */
#include "settings/options_table.h"

#include <array>
#include <cstdlib>

namespace {

using SettingsKeys::kNoLimit;

#define VORNEL_STORED_ROW(type, field, fallback, minimum, maximum, meaning)                                  \
    OptionRow{QLatin1String(#field), &PlayerOptions::field, minimum, maximum, true, meaning},
#define VORNEL_HAND_SET_ROW(type, field, fallback, minimum, maximum, meaning)                                \
    OptionRow{QLatin1String(#field), &PlayerOptions::field, minimum, maximum, false, meaning},

const std::array kRows{VORNEL_OPTIONS(VORNEL_STORED_ROW) VORNEL_HAND_SET_OPTIONS(VORNEL_HAND_SET_ROW)};

#undef VORNEL_STORED_ROW
#undef VORNEL_HAND_SET_ROW

// A row can match only when its variant holds a pointer of the same member type T; within that
// type, the pointers are compared.
template <typename T> const OptionRow& RowOf(T PlayerOptions::*member) {
    for (const OptionRow& row : kRows) {
        if (const auto* own = std::get_if<T PlayerOptions::*>(&row.member); own && *own == member)
            return row;
    }
    // Unreachable: the fields are made from the same lines as the rows.
    std::abort();
}

} // namespace

std::span<const OptionRow> OptionRows() {
    return kRows;
}

const OptionRow& OptionRowOf(int PlayerOptions::*member) {
    return RowOf(member);
}

const OptionRow& OptionRowOf(bool PlayerOptions::*member) {
    return RowOf(member);
}

const OptionRow& OptionRowOf(QString PlayerOptions::*member) {
    return RowOf(member);
}
