#pragma once

#include "lorvane/dialogs/tag_fields_page.h"
#include "lorvane/ogg/vorbis_comment_tag.h"

namespace lorvane {

// The "TAG" page of an Ogg Vorbis or FLAC file: its Vorbis comment, editable.
class VorbisPage : public TagFieldsPage {
public:
    VorbisPage(VorbisCommentTag& tag, bool fileValid, QWidget* parent = nullptr);
    void Load();
    void Store();

private:
    VorbisCommentTag& tag_;
    bool fileValid_;
};

} // namespace lorvane
