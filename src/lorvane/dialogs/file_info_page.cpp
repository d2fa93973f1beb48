#include "lorvane/dialogs/file_info_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace lorvane {

FileInfoPage::FileInfoPage(const QList<FileInfoRow>& rows, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    // Fourteen MPEG rows must fit the fixed page: the boxes are flat and only as tall as the text.
    const int rowHeight = fontMetrics().height() + 2;
    for (int i = 0; i < rows.size(); ++i) {
        auto* box = new QLineEdit(rows[i].value, this);
        box->setReadOnly(true);
        box->setFrame(false);
        box->setFixedHeight(rowHeight);
        box->setCursorPosition(0);
        auto* label = new QLabel(rows[i].caption, this);
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(static_cast<int>(rows.size()), 1);
}

} // namespace lorvane
