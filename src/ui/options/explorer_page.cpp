/*
 * Shows one checkable row per offered file type and turns each tick, or either of the two buttons,
 * into a registration through FileTypeChoices. Afterwards it redraws every tick from the marks
 * FileTypeChoices keeps, so a failed write leaves the list showing what the desktop files really
 * hold. Ticks are written with the list's signals blocked, so only user changes reach ItemChanged,
 * and failures go to the message callback if one was set.
 */
#include "ui/options/explorer_page.h"

#include "desktop/file_type_choices.h"
#include "ui/options/option_binder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kWriteFailed =
    QStringLiteral("Не удалось записать настройки рабочего стола (папка недоступна для записи).");

} // namespace

ExplorerPage::ExplorerPage(OptionBinder& binder, FileTypeChoices& choices, QWidget* parent)
    : QWidget(parent), choices_(choices), list_(new QListWidget) {
    list_->setObjectName(QStringLiteral("FileTypes"));
    for (int i = 0; i < choices_.Count(); ++i) {
        auto* item = new QListWidgetItem(choices_.Ext(i), list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every row starts unticked; ReadMarks puts in the desktop's real state.
        item->setCheckState(Qt::Unchecked);
    }
    auto* enableAll = new QPushButton(QStringLiteral("Задействовать все"));
    enableAll->setObjectName(QStringLiteral("EnableAll"));
    auto* removeAll = new QPushButton(QStringLiteral("Убрать все"));
    removeAll->setObjectName(QStringLiteral("RemoveAll"));

    auto* group = new QGroupBox(QStringLiteral("Поддерживаемые файлы"));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(enableAll);
    buttons->addWidget(removeAll);
    buttons->addStretch();
    groupLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(binder.Check(QStringLiteral("Начинать воспр."), &PlayerOptions::OpenFromParams));
    layout->addWidget(binder.Check(QStringLiteral("Проверять ассоциации"), &PlayerOptions::CheckExt));

    // itemChanged fires on any change of an item, the user's tick included, which is why ShowMarks
    // blocks it while writing the marks back.
    connect(list_, &QListWidget::itemChanged, this, &ExplorerPage::ItemChanged);
    connect(enableAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(removeAll, &QPushButton::clicked, this, [this] { SetAll(false); });
}

void ExplorerPage::ReadMarks() {
    choices_.ReadMarks();
    ShowMarks();
}

void ExplorerPage::ShowMarks() {
    // Without the blocker each setCheckState would re-enter ItemChanged and register or unregister
    // again.
    const QSignalBlocker block(list_);
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(choices_.Marked(i) ? Qt::Checked : Qt::Unchecked);
}

void ExplorerPage::ItemChanged(QListWidgetItem* item) {
    const int index = list_->row(item);
    list_->setCurrentRow(index);
    // The mark follows the box's new state, then the whole list is redrawn, so a registration that
    // did not take undoes the tick.
    if (!choices_.SetMark(index, item->checkState() == Qt::Checked) && message_)
        message_(kWriteFailed);
    ShowMarks();
}

void ExplorerPage::SetAll(bool on) {
    if (!choices_.SetAll(on) && message_)
        message_(kWriteFailed);
    ShowMarks();
    list_->setCurrentRow(list_->count() - 1);
}
