/*
 * Builds and runs the modal dialog that picks a folder, a range of track numbers and a naming
 * scheme for downloading a group of tracks. The constructor fills the fields with the given folder
 * and 1 … count as defaults. StartClick checks the entries, settles the range and the target
 * folder and accepts, or shows the reason in the red label and keeps the dialog open. The caller
 * reads Range, TargetFolder, Naming and Numbered after an accepted exec.
 */
#include "ui/downloads/audio_group_dl.h"

#include "core/widgets/browse_folder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// A short numeric field: the validator lets through at most six digits and still allows an empty
// field while typing, and the width fits seven digit glyphs plus a margin.
QLineEdit* NumberEdit(const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    // Digits only; backspace works as ever.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edit));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("8888888")) + 16);
    return edit;
}

} // namespace

TDL_AudioGroup::TDL_AudioGroup(int count, const QString& listName, const QString& folder, QWidget* parent)
    : QDialog(parent), count_(count), listName_(listName), startFolder_(folder) {
    setWindowTitle(QStringLiteral("Скачать группу файлов "));
    setModal(true);

    folderEdit_ = new QLineEdit(folder, this);
    folderEdit_->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("Обзор"), this);
    fromEdit_ = NumberEdit(QStringLiteral("1"), this);
    toEdit_ = NumberEdit(QString::number(count), this);

    auto* names = new QGroupBox(QStringLiteral("Имена файлов"), this);
    auto* byTitle = new QRadioButton(QStringLiteral("По названию записи ВК"), names);
    auto* byId = new QRadioButton(QStringLiteral("Совпадают с id записи ВК"), names);
    byTitle->setChecked(true);
    // The button ids are the TGroupNaming values, so Naming can map checkedId straight back.
    naming_ = new QButtonGroup(this);
    naming_->addButton(byTitle, static_cast<int>(TGroupNaming::ByTitle));
    naming_->addButton(byId, static_cast<int>(TGroupNaming::ByRecordId));
    numbered_ = new QCheckBox(QStringLiteral("Добавлять к имени номер "), names);
    numbered_->setChecked(true);
    auto* namesLayout = new QVBoxLayout(names);
    namesLayout->addWidget(byTitle);
    namesLayout->addWidget(byId);
    namesLayout->addWidget(numbered_);
    // A record id carries no number.
    connect(byTitle, &QRadioButton::toggled, numbered_, &QCheckBox::setEnabled);

    // Stays hidden until StartClick refuses; plain text keeps a folder path from being read as
    // markup.
    refusal_ = new QLabel(this);
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00000;"));
    refusal_->hide();
    auto* start = new QPushButton(QStringLiteral("Начать загрузку"), this);
    start->setDefault(true);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit_, 1);
    folderRow->addWidget(browse);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("С "), this));
    rangeRow->addWidget(fromEdit_);
    rangeRow->addSpacing(12);
    rangeRow->addWidget(new QLabel(QStringLiteral("По "), this));
    rangeRow->addWidget(toEdit_);
    rangeRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Папка:"), this));
    layout->addLayout(folderRow);
    layout->addLayout(rangeRow);
    layout->addWidget(names);
    layout->addWidget(refusal_);
    layout->addLayout(buttons);

    // An empty result means the folder dialog was cancelled, so the field keeps what it had.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = BrowseForFolder(this, folderEdit_->text());
        if (!chosen.isEmpty())
            folderEdit_->setText(chosen);
    });
    connect(start, &QPushButton::clicked, this, &TDL_AudioGroup::StartClick);
}

TGroupNaming TDL_AudioGroup::Naming() const {
    // checkedId is -1 while no button is checked, which also falls to ByTitle.
    return naming_->checkedId() == static_cast<int>(TGroupNaming::ByRecordId) ? TGroupNaming::ByRecordId
                                                                              : TGroupNaming::ByTitle;
}

bool TDL_AudioGroup::Numbered() const {
    return numbered_->isChecked();
}

QString TDL_AudioGroup::Refusal() const {
    return refusal_->text();
}

void TDL_AudioGroup::StartClick() {
    const auto refuse = [this](const QString& why) {
        refusal_->setText(QStringLiteral("Ошибка: ") + why);
        refusal_->show();
    };
    bool fromOk = false;
    bool toOk = false;
    // The order check runs only when both fields parse: С 5 with По 3 is refused, while an empty С
    // with По 3 goes on.
    const int from = fromEdit_->text().trimmed().toInt(&fromOk);
    const int to = toEdit_->text().trimmed().toInt(&toOk);
    if (fromOk && toOk && from > to)
        return refuse(QStringLiteral("номер «С» больше номера «По»"));
    // An emptied field means the download folder, never the program's working folder.
    QString folder = folderEdit_->text().trimmed();
    if (folder.isEmpty())
        folder = startFolder_;
    if (!CanWriteFilesInto(folder))
        return refuse(QStringLiteral("в папку нельзя сохранять файлы:\n") + folder);
    // Set only after the order and write checks passed; the accessors are meant to be read once
    // accept has run.
    range_ = GroupRangeFrom(fromEdit_->text(), toEdit_->text(), count_);
    targetFolder_ = GroupFolder(folder, listName_);
    // mkpath also succeeds when the folder already exists, so an existing group folder is
    // accepted.
    if (!QDir().mkpath(targetFolder_))
        return refuse(QStringLiteral("не удалось создать папку ") + targetFolder_);
    accept();
}
