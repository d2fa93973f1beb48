#include "lorvane/dialogs/wma_page.h"

namespace lorvane {

WmaPage::WmaPage(const TWMAfile& file, QWidget* parent) : TagFieldsPage(parent), file_(file) {
    MakeReadOnly();
}

void WmaPage::Load() {
    if (!file_.Valid())
        return;
    Show({FromUtf8(file_.Title()), FromUtf8(file_.Artist()), FromUtf8(file_.Album()), FromUtf8(file_.Year()),
          FromUtf8(file_.Genre()), FromUtf8(file_.Comment()), file_.Track()});
}

} // namespace lorvane
