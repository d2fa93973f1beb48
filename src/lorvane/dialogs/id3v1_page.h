#pragma once

#include "lorvane/dialogs/tag_form_page.h"
#include "lorvane/id3/id3v1.h"

namespace lorvane {

// The "ID3v1" page: the 30-character fields, a two-digit track and the genre list.
class Id3v1Page : public TagFormPage {
public:
    explicit Id3v1Page(TID3v1& tag, QWidget* parent = nullptr);
    // Fills the boxes when the file has the tag; they stay empty otherwise.
    void Load();
    // Copies the boxes into the tag (cut to its sizes); no genre chosen gives 255, no track 0.
    void Store();

private:
    TID3v1& tag_;
    TagFieldBoxes boxes_;
    QComboBox* genre_;
};

} // namespace lorvane
