#pragma once

#include "lorvane/asf/wma_file.h"
#include "lorvane/dialogs/tag_fields_page.h"

namespace lorvane {

// The read-only "TAG" page of a WMA file.
class WmaPage : public TagFieldsPage {
public:
    explicit WmaPage(const TWMAfile& file, QWidget* parent = nullptr);
    void Load();

private:
    const TWMAfile& file_;
};

} // namespace lorvane
