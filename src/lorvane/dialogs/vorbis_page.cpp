/*
 * Shows a file's Vorbis comment in the shared boxes and writes them back, keeping track numbers up
 * to 65535.
 */
#include "lorvane/dialogs/vorbis_page.h"

namespace lorvane {

VorbisPage::VorbisPage(VorbisCommentTag& tag, bool fileValid, QWidget* parent)
    : TagFieldsPage(parent), tag_(tag), fileValid_(fileValid) {}

void VorbisPage::Load() {
    if (fileValid_)
        boxes_.Show(tag_.Fields(), false);
}

void VorbisPage::Store() {
    tag_.SetFields(boxes_.Read(65535));
}

} // namespace lorvane
