#include "lorvane/dialogs/ape_tag_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace lorvane {

ApeTagPage::ApeTagPage(TAPEtag& tag, QWidget* parent) : TagFormPage(parent), tag_(tag) {
    title_ = AddLine(0, "Title:", "Edit11", 30);
    artist_ = AddLine(1, "Artist:", "Edit10", 30);
    album_ = AddLine(2, "Album:", "Edit9", 30);
    track_ = AddLine(3, "Track:", "Edit8", 2, Half::Left);
    year_ = AddLine(3, "Year:", "Edit7", 4, Half::Right);
    genre_ = AddLine(4, "Genre:", "Edit13", 250);
    copyright_ = AddLine(5, "Copyright:", "Edit12", 250);
    comment_ = AddMemo(6, "Comment:", "Memo3");
}

void ApeTagPage::Load() {
    if (!tag_.Exists())
        return;
    SetBoxText(title_, FromUtf8(tag_.Title()), 30);
    SetBoxText(artist_, FromUtf8(tag_.Artist()), 30);
    SetBoxText(album_, FromUtf8(tag_.Album()), 30);
    if (tag_.Track() != 0)
        SetBoxText(track_, QString::number(tag_.Track()), 2);
    SetBoxText(year_, FromUtf8(tag_.Year()), 4);
    SetBoxText(genre_, FromUtf8(tag_.Genre()), 250);
    comment_->setPlainText(FromUtf8(tag_.Comment()));
    SetBoxText(copyright_, FromUtf8(tag_.Copyright()), 250);
}

void ApeTagPage::Store() {
    tag_.SetTitle(ToUtf8(title_->text()));
    tag_.SetArtist(ToUtf8(artist_->text()));
    tag_.SetAlbum(ToUtf8(album_->text()));
    tag_.SetYear(ToUtf8(year_->text()));
    tag_.SetGenre(ToUtf8(genre_->text()));
    tag_.SetComment(ToUtf8(comment_->toPlainText()));
    tag_.SetCopyright(ToUtf8(copyright_->text()));
    tag_.SetTrack(static_cast<std::uint16_t>(TrackFromBox(track_->text(), 65535)));
}

} // namespace lorvane
