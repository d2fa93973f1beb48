/*
 * Builds the APE tag form and moves values between it and the TAPEtag it edits. The constructor
 * lays out the boxes, Load fills them only when the tag exists, and Store writes every box back.
 */
#include "lorvane/dialogs/ape_tag_page.h"

#include <QLineEdit>

namespace lorvane {

ApeTagPage::ApeTagPage(TAPEtag& tag, QWidget* parent) : TagFormPage(parent), tag_(tag) {
    boxes_ = AddCommonBoxes({"Edit11", "Edit10", "Edit9", "Edit8", "Edit7"},
                            {.text = 30, .track = 2, .year = 4, .genre = 250});
    boxes_.genre = AddLine(4, "Genre:", "Edit13", boxes_.limits.genre);
    copyright_ = AddLine(5, "Copyright:", "Edit12", 250);
    boxes_.comment = AddMemo(6, "Comment:", "Memo3");
}

void ApeTagPage::Load() {
    if (!tag_.Exists())
        return;
    boxes_.Show(tag_.Fields(), false);
    SetBoxText(copyright_, FromUtf8(tag_.Copyright()), 250);
}

void ApeTagPage::Store() {
    tag_.SetFields(boxes_.Read(65535));
    tag_.SetCopyright(ToUtf8(copyright_->text()));
}

} // namespace lorvane
