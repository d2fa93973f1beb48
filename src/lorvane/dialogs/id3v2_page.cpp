#include "lorvane/dialogs/id3v2_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace lorvane {

namespace {
constexpr int kLimit = 250;
}

Id3v2Page::Id3v2Page(TID3v2& tag, QWidget* parent) : TagFormPage(parent), tag_(tag) {
    title_ = AddLine(0, "Title:", "Edit1", kLimit);
    artist_ = AddLine(1, "Artist:", "Edit2", kLimit);
    album_ = AddLine(2, "Album:", "Edit3", kLimit);
    track_ = AddLine(3, "Track:", "Edit4", kLimit, Half::Left);
    year_ = AddLine(3, "Year:", "Edit5", kLimit, Half::Right);
    genre_ = AddLine(4, "Genre:", "GenreEdit", kLimit, Half::Left);
    language_ = AddLine(4, "Language:", "LanguageEdit", kLimit, Half::Right);
    composer_ = AddLine(5, "Composer:", "ComposerEdit", kLimit, Half::Left);
    encoder_ = AddLine(5, "Encoder:", "EncoderEdit", kLimit, Half::Right);
    copyright_ = AddLine(6, "Copyright:", "CopyrightEdit", kLimit, Half::Left);
    link_ = AddLine(6, "Link:", "LinkEdit", kLimit, Half::Right);
    comment_ = AddMemo(7, "Comment:", "Memo2");
}

void Id3v2Page::Load() {
    if (!tag_.Exists())
        return;
    SetBoxText(title_, FromUtf8(tag_.Title()), kLimit);
    SetBoxText(artist_, FromUtf8(tag_.Artist()), kLimit);
    SetBoxText(album_, FromUtf8(tag_.Album()), kLimit);
    if (tag_.Track() != 0)
        track_->setText(QString::number(tag_.Track()));
    SetBoxText(year_, FromUtf8(tag_.Year()), kLimit);
    SetBoxText(genre_, FromUtf8(tag_.Genre()), kLimit);
    comment_->setPlainText(FromUtf8(tag_.Comment()));
    SetBoxText(composer_, FromUtf8(tag_.Composer()), kLimit);
    SetBoxText(encoder_, FromUtf8(tag_.Encoder()), kLimit);
    SetBoxText(copyright_, FromUtf8(tag_.Copyright()), kLimit);
    SetBoxText(language_, FromUtf8(tag_.Language()), kLimit);
    SetBoxText(link_, FromUtf8(tag_.Link()), kLimit);
}

void Id3v2Page::Store() {
    tag_.SetTitle(ToUtf8(title_->text()));
    tag_.SetArtist(ToUtf8(artist_->text()));
    tag_.SetAlbum(ToUtf8(album_->text()));
    tag_.SetYear(ToUtf8(year_->text()));
    tag_.SetGenre(ToUtf8(genre_->text()));
    tag_.SetComment(ToUtf8(comment_->toPlainText()));
    tag_.SetComposer(ToUtf8(composer_->text()));
    tag_.SetEncoder(ToUtf8(encoder_->text()));
    tag_.SetCopyright(ToUtf8(copyright_->text()));
    tag_.SetLanguage(ToUtf8(language_->text()));
    tag_.SetLink(ToUtf8(link_->text()));
    tag_.SetTrack(static_cast<std::uint16_t>(TrackFromBox(track_->text(), 65535)));
}

} // namespace lorvane
