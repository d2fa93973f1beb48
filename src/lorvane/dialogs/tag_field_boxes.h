#pragma once

#include <cstdint>

#include "lorvane/toolkit/tag_fields.h"

class QLineEdit;
class QPlainTextEdit;

namespace lorvane {

// The boxes of the fields every tag page shows, with the typing limits of the page's tag kind.
// genre stays null on a page that picks the genre from a list.
struct TagFieldBoxes {
    struct Limits {
        int text = 0; // title, artist and album
        int track = 0;
        int year = 0;
        int genre = 0;
    };
    QLineEdit *title = nullptr, *artist = nullptr, *album = nullptr, *track = nullptr, *year = nullptr,
              *genre = nullptr;
    QPlainTextEdit* comment = nullptr;
    Limits limits;

    // Shows every value whole (SetBoxText); a track of 0 is shown only where zeroTrackShown.
    void Show(const TagFields& fields, bool zeroTrackShown) const;
    // The boxes' values; a track box that holds no number, nothing above 0 or more than trackLimit
    // gives 0.
    TagFields Read(std::uint32_t trackLimit) const;
};

} // namespace lorvane
