/*
 * A dialog-style window that lists the skin packages of a folder, rebuilt from disk on every show;
 * the chosen row's index and path are emitted for the owner to load.
 */
#include "skin/skin_chooser.h"

#include "core/app_folders.h"
#include "core/name_helpers.h"
#include "skin/skin_loader.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSkinList::TSkinList(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setWindowTitle(QStringLiteral("Выбор скина"));
    FList = new QListWidget(this);
    auto* apply = new QPushButton(QStringLiteral("Применить"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    layout->addLayout(buttons);
    resize(280, 320);
    connect(apply, &QPushButton::clicked, this, &TSkinList::ApplySelected);
    connect(ok, &QPushButton::clicked, this, &TSkinList::AcceptSelected);
    // A double click applies but, unlike OK, leaves the window open.
    connect(FList, &QListWidget::itemDoubleClicked, this, &TSkinList::ApplySelected);
}

void TSkinList::SetSkinsFolder(const QString& folder) {
    FFolder = folder;
}

// FPaths and the list rows are filled in the same order, so a row number is an index into FPaths.
void TSkinList::UpdataSkinList() {
    FPaths = ::UpdataSkinList(FFolder.isEmpty() ? SkinsFolder() : FFolder);
    FList->clear();
    for (const QString& path : FPaths)
        FList->addItem(ExtractBaseName(path));
}

void TSkinList::ApplySelected() {
    // currentRow can stay set while nothing is selected, so both are checked before emitting.
    const int index = FList->currentRow();
    if (index < 0 || index >= FPaths.size() || FList->selectedItems().isEmpty())
        return;
    emit skinChosen(index, FPaths[index]);
}

void TSkinList::AcceptSelected() {
    ApplySelected();
    close();
}

void TSkinList::showEvent(QShowEvent* event) {
    UpdataSkinList();
    QWidget::showEvent(event);
}
