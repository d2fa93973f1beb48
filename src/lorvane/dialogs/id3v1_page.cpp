#include "lorvane/dialogs/id3v1_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "lorvane/id3/genres.h"

namespace lorvane {

Id3v1Page::Id3v1Page(TID3v1& tag, QWidget* parent) : TagFormPage(parent), tag_(tag) {
    title_ = AddLine(0, "Title:", "TitleEdit", 30);
    artist_ = AddLine(1, "Artist:", "ArtistEdit", 30);
    album_ = AddLine(2, "Album:", "AlbumEdit", 30);
    track_ = AddLine(3, "Track:", "TrackEdit", 2, Half::Left);
    year_ = AddLine(3, "Year:", "YearEdit", 4, Half::Right);
    genre_ = AddCombo(4, "Genre:", "GenreComboBox");
    comment_ = AddMemo(5, "Comment:", "Memo1");
    genre_->addItem(QString());
    for (unsigned i = 0; i < kGenreCount; ++i)
        genre_->addItem(FromUtf8(GenreName(i)));
    genre_->setCurrentIndex(-1);
}

void Id3v1Page::Load() {
    if (!tag_.Exists())
        return;
    title_->setText(FromUtf8(tag_.Title()));
    artist_->setText(FromUtf8(tag_.Artist()));
    album_->setText(FromUtf8(tag_.Album()));
    track_->setText(QString::number(tag_.Track()));
    year_->setText(FromUtf8(tag_.Year()));
    genre_->setCurrentIndex(tag_.GenreID() < kGenreCount ? tag_.GenreID() + 1 : -1);
    comment_->setPlainText(FromUtf8(tag_.Comment()));
}

void Id3v1Page::Store() {
    tag_.SetTitle(ToUtf8(title_->text()));
    tag_.SetArtist(ToUtf8(artist_->text()));
    tag_.SetAlbum(ToUtf8(album_->text()));
    tag_.SetYear(ToUtf8(year_->text()));
    tag_.SetComment(ToUtf8(comment_->toPlainText()));
    tag_.SetTrack(static_cast<std::uint8_t>(TrackFromBox(track_->text(), 255)));
    const int genre = genre_->currentIndex();
    tag_.SetGenreID(genre <= 0 ? 255 : static_cast<std::uint8_t>(genre - 1));
}

} // namespace lorvane
