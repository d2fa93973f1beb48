/*
 * Lets the user browse, add, remove and export the pictures attached to a TagFile. The combo box
 * lists one entry per picture and drives the preview. Any change of its index or text runs
 * ComboBox1Change, which clears the image, updates the menu actions and decodes the chosen
 * picture. Add and Remove change the file's picture list and then rebuild the list through Load,
 * because each entry's text carries the picture's number. Questions to the user go through the
 * Prompts callbacks.
 */
#include "lorvane/dialogs/cover_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include "lorvane/dialogs/picture_file.h"
#include "lorvane/dialogs/picture_image.h"
#include "lorvane/dialogs/tag_file.h"

namespace lorvane {

namespace {
// Gives the action an object name, so it can be found by name like the other widgets.
QAction* AddAction(QMenu* menu, const QString& caption, const char* name) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
} // namespace

CoverPage::CoverPage(TagFile& file, Prompts prompts, QWidget* parent)
    : QWidget(parent), file_(file), prompts_(std::move(prompts)), combo_(new QComboBox(this)),
      image_(new QLabel(this)) {
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    // The box is editable so the "No Image" placeholder can show while nothing is chosen. NoInsert
    // keeps typed text from becoming a new entry.
    combo_->setEditable(true);
    combo_->lineEdit()->setPlaceholderText(QStringLiteral("No Image"));
    combo_->setInsertPolicy(QComboBox::NoInsert);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setFixedSize(kImageWidth, kImageHeight);
    image_->setAlignment(Qt::AlignCenter);
    image_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(new QLabel(QStringLiteral("Covers:"), this));
    top->addWidget(combo_, 1);
    // One menu button keeps the list wide enough for its entries beside the fixed image area.
    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("CoverMenuButton"));
    menuButton->setText(QStringLiteral("Picture"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    // Add and remove exist only when the tag can hold pictures. Otherwise add_ and remove_ stay
    // null, which UpdateButtons checks before touching remove_.
    if (file_.CanEditPictures()) {
        add_ = AddAction(menu, QStringLiteral("Add a front cover..."), "AddCoverAction");
        remove_ = AddAction(menu, QStringLiteral("Remove this picture"), "RemoveCoverAction");
        connect(add_, &QAction::triggered, this, [this] { AddClick(); });
        connect(remove_, &QAction::triggered, this, [this] { RemoveClick(); });
    }
    export_ = AddAction(menu, QStringLiteral("Export this picture..."), "ExportCoverAction");
    connect(export_, &QAction::triggered, this, [this] { ExportClick(); });
    menuButton->setMenu(menu);
    top->addWidget(menuButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(image_, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Both signals lead to the same refresh. Text typed so that it matches no entry also clears
    // the preview and disables the actions.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(combo_, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(); });
}

void CoverPage::Load() {
    // Signals are blocked while the list is rebuilt, so clearing and adding do not each trigger a
    // decode. The one explicit call at the end refreshes once.
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    const auto& pictures = file_.Pictures();
    // Entries read "description (n)" with n counting from 1. For example, the third picture
    // described "Front cover" reads "Front cover (3)", so entries with equal descriptions still
    // differ in text.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        combo_->addItem(
            QStringLiteral("%1 (%2)").arg(QString::fromStdString(pictures[i].description)).arg(i + 1));
    // With no pictures the index is -1, which leaves the text empty and shows the placeholder.
    combo_->setCurrentIndex(combo_->count() > 0 ? 0 : -1);
    ComboBox1Change();
}

// Returns a picture index only when the combo's index is inside the file's picture list and the
// shown text equals that entry's text. Otherwise it returns -1.
int CoverPage::ChosenIndex() const {
    const int index = combo_->currentIndex();
    // Typed text that is not an entry's text leaves nothing chosen.
    if (index < 0 || static_cast<std::size_t>(index) >= file_.Pictures().size() ||
        combo_->currentText() != combo_->itemText(index))
        return -1;
    return index;
}

void CoverPage::UpdateButtons() {
    const bool chosen = ChosenIndex() >= 0;
    if (remove_)
        remove_->setEnabled(chosen);
    export_->setEnabled(chosen);
}

void CoverPage::ComboBox1Change() {
    image_->clear();
    UpdateButtons();
    const int index = ChosenIndex();
    if (index < 0)
        return;
    QString error;
    const QImage picture = DecodeAttachedPicture(file_.Pictures()[static_cast<std::size_t>(index)], &error);
    // When decoding fails, the decoder's error text takes the place of the picture in the image
    // area.
    if (picture.isNull()) {
        image_->setText(error);
        return;
    }
    // The picture is scaled into the fixed 329x201 label, keeping its aspect ratio. For example, a
    // 1000x1000 picture shows at 201x201.
    image_->setPixmap(
        QPixmap::fromImage(picture.scaled(image_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CoverPage::AddClick() {
    // A missing chooser counts the same as a cancel.
    const QString path = prompts_.chooseImageToAdd ? prompts_.chooseImageToAdd() : QString();
    if (path.isEmpty())
        return;
    QString error;
    auto picture = PictureFromImageFile(path, &error);
    if (!picture) {
        prompts_.warn(error);
        return;
    }
    // Load chooses the first entry, so the next line moves the choice to the last entry.
    file_.AddPicture(std::move(*picture));
    Load();
    combo_->setCurrentIndex(combo_->count() - 1);
}

void CoverPage::RemoveClick() {
    const int index = ChosenIndex();
    if (index < 0)
        return;
    // The list is rebuilt so the numbers in the entry texts follow the new order, and the first
    // remaining picture is shown.
    file_.RemovePicture(static_cast<std::size_t>(index));
    Load();
}

void CoverPage::ExportClick() {
    const int index = ChosenIndex();
    if (index < 0)
        return;
    const TPictureInfo& picture = file_.Pictures()[static_cast<std::size_t>(index)];
    // The chooser starts from a name such as "cover.jpg" or "cover.png".
    const QString path =
        prompts_.chooseExportName ? prompts_.chooseExportName(SuggestedPictureName(picture)) : QString();
    if (path.isEmpty())
        return;
    QString error;
    // A failed export reaches the user through warn; a successful one shows nothing.
    if (!ExportPicture(picture, path, &error))
        prompts_.warn(error);
}

} // namespace lorvane
