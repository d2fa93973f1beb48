/*
 * Lays out the common boxes with the Vorbis and WMA typing limits, genre as a free-text line on
 * row 4, and the comment memo on row 5.
 */
#include "lorvane/dialogs/tag_fields_page.h"

namespace lorvane {

TagFieldsPage::TagFieldsPage(QWidget* parent) : TagFormPage(parent) {
    boxes_ = AddCommonBoxes({"TitleEdit", "ArtistEdit", "AlbumEdit", "TrackEdit", "YearEdit"},
                            {.text = 30, .track = 2, .year = 4, .genre = 32767});
    boxes_.genre = AddLine(4, "Genre:", "EditGenre", boxes_.limits.genre);
    boxes_.comment = AddMemo(5, "Comment:", "Memo1");
}

} // namespace lorvane
