/*
 * Edits an ID3v2 tag with free-text boxes that are all capped at 250 characters, including track
 * and year. The extra fields sit two to a row, and Store writes every box back whether or not the
 * tag existed when loaded.
 */
#include "lorvane/dialogs/id3v2_page.h"

#include <QLineEdit>

namespace lorvane {

namespace {
constexpr int kLimit = 250;
}

Id3v2Page::Id3v2Page(TID3v2& tag, QWidget* parent) : TagFormPage(parent), tag_(tag) {
    boxes_ = AddCommonBoxes({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"},
                            {.text = kLimit, .track = kLimit, .year = kLimit, .genre = kLimit});
    // Rows 4 to 6 each hold two fields side by side, in the left and right halves.
    boxes_.genre = AddLine(4, "Genre:", "GenreEdit", kLimit, Half::Left);
    language_ = AddLine(4, "Language:", "LanguageEdit", kLimit, Half::Right);
    composer_ = AddLine(5, "Composer:", "ComposerEdit", kLimit, Half::Left);
    encoder_ = AddLine(5, "Encoder:", "EncoderEdit", kLimit, Half::Right);
    copyright_ = AddLine(6, "Copyright:", "CopyrightEdit", kLimit, Half::Left);
    link_ = AddLine(6, "Link:", "LinkEdit", kLimit, Half::Right);
    boxes_.comment = AddMemo(7, "Comment:", "Memo2");
}

void Id3v2Page::Load() {
    if (!tag_.Exists())
        return;
    boxes_.Show(tag_.Fields(), false);
    SetBoxText(composer_, FromUtf8(tag_.Composer()), kLimit);
    SetBoxText(encoder_, FromUtf8(tag_.Encoder()), kLimit);
    SetBoxText(copyright_, FromUtf8(tag_.Copyright()), kLimit);
    SetBoxText(language_, FromUtf8(tag_.Language()), kLimit);
    SetBoxText(link_, FromUtf8(tag_.Link()), kLimit);
}

void Id3v2Page::Store() {
    // Store has no Exists check, so saving a file without the tag writes all boxes, empty ones
    // included.
    tag_.SetFields(boxes_.Read(65535));
    tag_.SetComposer(ToUtf8(composer_->text()));
    tag_.SetEncoder(ToUtf8(encoder_->text()));
    tag_.SetCopyright(ToUtf8(copyright_->text()));
    tag_.SetLanguage(ToUtf8(language_->text()));
    tag_.SetLink(ToUtf8(link_->text()));
}

} // namespace lorvane
