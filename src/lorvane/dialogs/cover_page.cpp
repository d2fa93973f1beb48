#include "lorvane/dialogs/cover_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "lorvane/dialogs/picture_image.h"

namespace lorvane {

CoverPage::CoverPage(const TPictureInfoArray& pictures, QWidget* parent)
    : QWidget(parent), pictures_(pictures), combo_(new QComboBox(this)), image_(new QLabel(this)) {
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    combo_->setEditable(true);
    combo_->lineEdit()->setPlaceholderText(QStringLiteral("No Image"));
    combo_->setInsertPolicy(QComboBox::NoInsert);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setFixedSize(kImageWidth, kImageHeight);
    image_->setAlignment(Qt::AlignCenter);
    image_->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(new QLabel(QStringLiteral("Covers:"), this), 0, 0);
    grid->addWidget(combo_, 0, 1);
    grid->addWidget(image_, 1, 0, 1, 2, Qt::AlignCenter);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    connect(combo_, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(combo_, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });
}

void CoverPage::Load(bool pictureReadOk) {
    combo_->clear();
    if (pictureReadOk) {
        for (std::size_t i = 0; i < pictures_.Count(); ++i)
            combo_->addItem(QStringLiteral("%1 (%2)")
                                .arg(QString::fromStdString(pictures_.Item(i).description))
                                .arg(i + 1));
    }
    combo_->setCurrentIndex(combo_->count() > 0 ? 0 : -1);
    ComboBox1Change();
}

void CoverPage::ComboBox1Change() {
    image_->clear();
    const int index = combo_->currentIndex();
    // Typed text that is not an entry's text leaves nothing chosen.
    if (index < 0 || static_cast<std::size_t>(index) >= pictures_.Count() ||
        combo_->currentText() != combo_->itemText(index))
        return;
    QString error;
    const QImage picture = DecodeAttachedPicture(pictures_.Item(static_cast<std::size_t>(index)), &error);
    if (picture.isNull()) {
        image_->setText(error);
        return;
    }
    image_->setPixmap(
        QPixmap::fromImage(picture.scaled(image_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace lorvane
