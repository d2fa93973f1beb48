/*
 * Edits an ID3v1 tag. The genre list holds an empty first entry followed by the known genre names,
 * so a list index and its genre number differ by one.
 */
#include "lorvane/dialogs/id3v1_page.h"

#include <QComboBox>

#include "lorvane/id3/genres.h"

namespace lorvane {

Id3v1Page::Id3v1Page(TID3v1& tag, QWidget* parent) : TagFormPage(parent), tag_(tag) {
    boxes_ = AddCommonBoxes({"TitleEdit", "ArtistEdit", "AlbumEdit", "TrackEdit", "YearEdit"},
                            {.text = 30, .track = 2, .year = 4});
    genre_ = AddCombo(4, "Genre:", "GenreComboBox");
    boxes_.comment = AddMemo(5, "Comment:", "Memo1");
    genre_->addItem(QString());
    for (unsigned i = 0; i < kGenreCount; ++i)
        genre_->addItem(FromUtf8(GenreName(i)));
    // Nothing is chosen until Load finds a tag.
    genre_->setCurrentIndex(-1);
}

void Id3v1Page::Load() {
    if (!tag_.Exists())
        return;
    boxes_.Show(tag_.Fields(), true);
    // Genre 0 shows at index 1. A number of kGenreCount or more, such as 255, leaves nothing
    // chosen.
    genre_->setCurrentIndex(tag_.GenreID() < kGenreCount ? tag_.GenreID() + 1 : -1);
}

void Id3v1Page::Store() {
    tag_.SetFields(boxes_.Read(255));
    const int genre = genre_->currentIndex();
    // The empty entry, or no choice at all, stores 255; index 1 stores genre 0.
    tag_.SetGenreID(genre <= 0 ? 255 : static_cast<std::uint8_t>(genre - 1));
}

} // namespace lorvane
