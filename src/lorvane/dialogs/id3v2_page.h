#pragma once

#include "lorvane/dialogs/tag_form_page.h"
#include "lorvane/id3/id3v2.h"

namespace lorvane {

// The "ID3v2" page: free-text fields of up to 250 characters.
class Id3v2Page : public TagFormPage {
public:
    explicit Id3v2Page(TID3v2& tag, QWidget* parent = nullptr);
    void Load();
    void Store();

private:
    TID3v2& tag_;
    TagFieldBoxes boxes_;
    QLineEdit *language_, *composer_, *encoder_, *copyright_, *link_;
};

} // namespace lorvane
