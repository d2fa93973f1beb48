/*
 * Edits a playlist header held in public fields: ShowModal copies List_Header and FileName into
 * the boxes and runs the dialog. "Сохранить" copies the boxes back and accepts, while "Отмена"
 * rejects and copies nothing. OpenParams decides whether the boxes can be edited, and the genre
 * box offers GenreNames but accepts any text.
 */
#include "ui/playlist/list_teg.h"

#include "ui/playlist/genre_names.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TList_TEG::TList_TEG(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("List_TEG"));
    setWindowTitle(QStringLiteral("Тег списка "));
    setModal(true);

    FFileName = new QLineEdit(this);
    FName = new QLineEdit(this);
    FArtist = new QLineEdit(this);
    FAlbum = new QLineEdit(this);
    FLabel = new QLineEdit(this);
    FYear = new QLineEdit(this);
    FGenre = new QComboBox(this);
    FGenre->setEditable(true);
    // Typed genres are kept as edit text only and are never added to the list.
    FGenre->setInsertPolicy(QComboBox::NoInsert);
    FGenre->addItems(GenreNames());
    FCount = new QLabel(this);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Имя файла:"), FFileName);

    auto* group = new QGroupBox(QStringLiteral("Информация о списке"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Название:"), FName);
    form->addRow(QStringLiteral("Исполнитель:"), FArtist);
    form->addRow(QStringLiteral("Альбом:"), FAlbum);
    form->addRow(QStringLiteral("Label:"), FLabel);
    form->addRow(QStringLiteral("Год:"), FYear);
    form->addRow(QStringLiteral("Жанр:"), FGenre);
    form->addRow(FCount);

    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(save, &QPushButton::clicked, this, &TList_TEG::SaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void TList_TEG::FillFromFields() {
    // LTG_Read makes every box read-only and disables the genre box; LTG_Write leaves them
    // editable.
    const bool writable = OpenParams == LTG_Write;
    for (QLineEdit* edit : {FFileName, FName, FArtist, FAlbum, FLabel, FYear})
        edit->setReadOnly(!writable);
    FGenre->setEnabled(writable);

    FName->setText(List_Header.Name);
    FArtist->setText(List_Header.Artist);
    FAlbum->setText(List_Header.Album);
    FLabel->setText(List_Header.Label_);
    FYear->setText(List_Header.Year);
    FFileName->setText(FileName);
    // setEditText shows a genre even when it is not one of the listed names.
    FGenre->setEditText(List_Header.Genre);
    // The count is for display only; SaveClick does not read it back.
    FCount->setText(QStringLiteral("Количество файлов: ") + List_Header.Tracks);
}

int TList_TEG::ShowModal() {
    FillFromFields();
    return exec();
}

void TList_TEG::SaveClick() {
    // Reached only through "Сохранить"; the fields change only here, so after a rejected dialog
    // they still hold what the caller set.
    List_Header.Name = FName->text();
    List_Header.Artist = FArtist->text();
    List_Header.Album = FAlbum->text();
    List_Header.Label_ = FLabel->text();
    List_Header.Year = FYear->text();
    // currentText is the edit text of the editable box, so a typed genre is saved exactly as
    // typed.
    List_Header.Genre = FGenre->currentText();
    FileName = FFileName->text();
    accept();
}
