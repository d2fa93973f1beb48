#pragma once

#include <QWidget>

#include "lorvane/dialogs/file_info_rows.h"

namespace lorvane {

// The "File info" page: one caption and read-only box per row.
class FileInfoPage : public QWidget {
public:
    explicit FileInfoPage(const QList<FileInfoRow>& rows, QWidget* parent = nullptr);
};

} // namespace lorvane
