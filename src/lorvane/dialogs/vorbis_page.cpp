#include "lorvane/dialogs/vorbis_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace lorvane {

VorbisPage::VorbisPage(VorbisCommentTag& tag, bool fileValid, QWidget* parent)
    : TagFieldsPage(parent), tag_(tag), fileValid_(fileValid) {}

void VorbisPage::Load() {
    if (!fileValid_)
        return;
    Show({FromUtf8(tag_.Title()), FromUtf8(tag_.Artist()), FromUtf8(tag_.Album()), FromUtf8(tag_.Date()),
          FromUtf8(tag_.Genre()), FromUtf8(tag_.CommentText()), tag_.Track()});
}

void VorbisPage::Store() {
    tag_.SetTitle(ToUtf8(title_->text()));
    tag_.SetArtist(ToUtf8(artist_->text()));
    tag_.SetAlbum(ToUtf8(album_->text()));
    tag_.SetTrack(static_cast<std::uint16_t>(TrackFromBox(track_->text(), 65535)));
    tag_.SetDate(ToUtf8(year_->text()));
    tag_.SetGenre(ToUtf8(genre_->text()));
    tag_.SetComment(ToUtf8(comment_->toPlainText()));
}

} // namespace lorvane
