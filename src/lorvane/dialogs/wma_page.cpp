/*
 * Shows a valid WMA file's fields in read-only boxes; nothing is written back.
 */
#include "lorvane/dialogs/wma_page.h"

namespace lorvane {

WmaPage::WmaPage(const TWMAfile& file, QWidget* parent) : TagFieldsPage(parent), file_(file) {
    MakeReadOnly();
}

void WmaPage::Load() {
    if (file_.Valid())
        boxes_.Show(file_.Fields(), false);
}

} // namespace lorvane
