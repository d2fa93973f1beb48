#pragma once

#include "lorvane/dialogs/tag_form_page.h"

namespace lorvane {

// The "TAG" page layout of the files whose tag is one set of named fields (Vorbis comments, WMA).
class TagFieldsPage : public TagFormPage {
public:
    explicit TagFieldsPage(QWidget* parent = nullptr);

protected:
    struct Values {
        QString title, artist, album, year, genre, comment;
        std::uint32_t track = 0;
    };
    void Show(const Values& v);

    QLineEdit *title_, *artist_, *album_, *track_, *year_, *genre_;
    QPlainTextEdit* comment_;
};

} // namespace lorvane
