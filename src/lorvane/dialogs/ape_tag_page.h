/*
 * The page holds a reference to the tag it edits, so the tag must outlive the page.
 */
#pragma once

#include "lorvane/ape/ape_tag.h"
#include "lorvane/dialogs/tag_form_page.h"

namespace lorvane {

// The "APE tag" page.
class ApeTagPage : public TagFormPage {
public:
    explicit ApeTagPage(TAPEtag& tag, QWidget* parent = nullptr);
    void Load();
    void Store();

private:
    TAPEtag& tag_;
    TagFieldBoxes boxes_;
    QLineEdit* copyright_;
};

} // namespace lorvane
