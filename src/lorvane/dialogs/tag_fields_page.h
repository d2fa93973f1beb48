#pragma once

#include "lorvane/dialogs/tag_form_page.h"

namespace lorvane {

// The "TAG" page layout of the files whose tag is one set of named fields (Vorbis comments, WMA).
class TagFieldsPage : public TagFormPage {
public:
    explicit TagFieldsPage(QWidget* parent = nullptr);

protected:
    TagFieldBoxes boxes_;
};

} // namespace lorvane
