/*
 * Moves a TagFields between a page's boxes and back. Show writes through SetBoxText, so a stored
 * value longer than the typing limit is shown whole. Read turns each box's text back into UTF-8.
 * The genre box is used only where the page has one.
 */
#include "lorvane/dialogs/tag_field_boxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "lorvane/dialogs/tag_form_page.h"

namespace lorvane {

void TagFieldBoxes::Show(const TagFields& fields, bool zeroTrackShown) const {
    SetBoxText(title, FromUtf8(fields.title), limits.text);
    SetBoxText(artist, FromUtf8(fields.artist), limits.text);
    SetBoxText(album, FromUtf8(fields.album), limits.text);
    // When the track is 0 and not shown, the box keeps its text (empty on a new page), so Read
    // gives 0 again.
    if (fields.track != 0 || zeroTrackShown)
        SetBoxText(track, QString::number(fields.track), limits.track);
    SetBoxText(year, FromUtf8(fields.year), limits.year);
    if (genre)
        SetBoxText(genre, FromUtf8(fields.genre), limits.genre);
    comment->setPlainText(FromUtf8(fields.comment));
}

TagFields TagFieldBoxes::Read(std::uint32_t trackLimit) const {
    TagFields fields;
    fields.title = ToUtf8(title->text());
    fields.artist = ToUtf8(artist->text());
    fields.album = ToUtf8(album->text());
    // "7" gives 7; "abc", "0", or a number above trackLimit gives 0.
    fields.track = TrackFromBox(track->text(), trackLimit);
    fields.year = ToUtf8(year->text());
    if (genre)
        fields.genre = ToUtf8(genre->text());
    fields.comment = ToUtf8(comment->toPlainText());
    return fields;
}

} // namespace lorvane
