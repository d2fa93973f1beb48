#pragma once

#include <QWidget>

#include "lorvane/pictures/picture_info.h"

class QComboBox;
class QLabel;

namespace lorvane {

// The "Cover" page: one entry per attached picture and the chosen one scaled to fit the image area.
class CoverPage : public QWidget {
public:
    explicit CoverPage(const TPictureInfoArray& pictures, QWidget* parent = nullptr);
    // Lists the pictures ("description (n)") and shows the first; "No Image" while there is none.
    void Load(bool pictureReadOk);
    // Shows the picture of the chosen entry; a choice that names no entry shows nothing.
    void ComboBox1Change();

    static constexpr int kImageWidth = 329;
    static constexpr int kImageHeight = 201;

private:
    const TPictureInfoArray& pictures_;
    QComboBox* combo_;
    QLabel* image_;
};

} // namespace lorvane
