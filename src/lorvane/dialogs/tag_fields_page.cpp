#include "lorvane/dialogs/tag_fields_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace lorvane {

TagFieldsPage::TagFieldsPage(QWidget* parent) : TagFormPage(parent) {
    title_ = AddLine(0, "Title:", "TitleEdit", 30);
    artist_ = AddLine(1, "Artist:", "ArtistEdit", 30);
    album_ = AddLine(2, "Album:", "AlbumEdit", 30);
    track_ = AddLine(3, "Track:", "TrackEdit", 2, Half::Left);
    year_ = AddLine(3, "Year:", "YearEdit", 4, Half::Right);
    genre_ = AddLine(4, "Genre:", "EditGenre", 32767);
    comment_ = AddMemo(5, "Comment:", "Memo1");
}

void TagFieldsPage::Show(const Values& v) {
    SetBoxText(title_, v.title, 30);
    SetBoxText(artist_, v.artist, 30);
    SetBoxText(album_, v.album, 30);
    if (v.track > 0)
        SetBoxText(track_, QString::number(v.track), 2);
    SetBoxText(year_, v.year, 4);
    genre_->setText(v.genre);
    comment_->setPlainText(v.comment);
}

} // namespace lorvane
