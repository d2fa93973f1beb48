/*
 * Builds the list page from binder controls: three radio groups stacked in the left column, and
 * the tag and numbering boxes in the right. Every control writes its option as soon as it changes.
 */
#include "ui/options/list_page.h"

#include "ui/options/option_binder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

ListPage::ListPage(OptionBinder& binder, QWidget* parent) : QWidget(parent) {
    auto* order = new QGroupBox(QStringLiteral("Воспроизведение"));
    auto* orderLayout = new QVBoxLayout(order);
    // The first caption stands for top2down being true.
    binder.Radios(QStringLiteral("Сверху вниз"), QStringLiteral("Снизу вверх"), &PlayerOptions::top2down,
                  orderLayout);
    orderLayout->addWidget(binder.Check(QStringLiteral("Учитывать избранные"), &PlayerOptions::RandIncBest));

    auto* adding = new QGroupBox(QStringLiteral("Добавление файла"));
    auto* addingLayout = new QVBoxLayout(adding);
    // FileAddMode takes the button's index: 0 for the start, 1 for the end, 2 for the current
    // position; PlayListAddMode below is indexed the same way.
    binder.Radios({QStringLiteral("В начало списка"), QStringLiteral("В конец списка "),
                   QStringLiteral("Текущая позиция")},
                  &PlayerOptions::FileAddMode, addingLayout);

    auto* opening = new QGroupBox(QStringLiteral("Открытие Плейлиста"));
    auto* openingLayout = new QVBoxLayout(opening);
    binder.Radios({QStringLiteral("Добавлять в текущий "), QStringLiteral("Добавлять вместо текущего"),
                   QStringLiteral("добавлять как новый ")},
                  &PlayerOptions::PlayListAddMode, openingLayout);

    auto* tags = new QVBoxLayout;
    tags->addWidget(binder.Check(QStringLiteral("Читать название из тегов"), &PlayerOptions::ReadFromTeg));
    tags->addWidget(binder.Check(QStringLiteral("Читать теги для CUE"), &PlayerOptions::CueReadFromTeg));
    tags->addWidget(binder.Check(QStringLiteral("Читать теги для VK "), &PlayerOptions::VKReadFromTeg));
    tags->addWidget(binder.Check(QStringLiteral("Автоматическая нумирация"), &PlayerOptions::AddNum));
    tags->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(order, 0, 0);
    layout->addWidget(adding, 1, 0);
    layout->addWidget(opening, 2, 0);
    // The tag column spans the three group rows; row 3, which is empty, takes all extra height so
    // the groups stay packed at the top.
    layout->addLayout(tags, 0, 1, 3, 1);
    layout->setRowStretch(3, 1);
}
