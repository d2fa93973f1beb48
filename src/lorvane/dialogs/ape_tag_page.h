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
    QLineEdit *title_, *artist_, *album_, *track_, *year_, *genre_, *copyright_;
    QPlainTextEdit* comment_;
};

} // namespace lorvane
