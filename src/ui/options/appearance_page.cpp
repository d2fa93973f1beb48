/*
 * Builds the appearance options page. Each check box and spin box comes from an OptionBinder that
 * ties it to a PlayerOptions member. A spin box that depends on a switch is enabled through
 * EnableWith. The groups are laid out in two columns. The skin row shows the name set through
 * SetSkinName, and the browse button is forwarded as SkinBrowseRequested.
 */
#include "ui/options/appearance_page.h"

#include "ui/options/option_binder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// A switch with its percentage beside it, the field enabled while the switch is on.
void AddTransparency(OptionBinder& binder, QGridLayout* grid, int row, const QString& caption,
                     bool PlayerOptions::*use, int PlayerOptions::*value) {
    // Takes member pointers, so one helper serves the main, mini, equalizer, playlist and hint
    // transparency rows: the check box goes in column 0 and its percentage in column 1 of the
    // given row.
    QCheckBox* box = binder.Check(caption, use);
    QSpinBox* spin = binder.Spin(value);
    spin->setSuffix(QStringLiteral(" %"));
    binder.EnableWith(box, spin);
    grid->addWidget(box, row, 0);
    grid->addWidget(spin, row, 1);
}

} // namespace

AppearancePage::AppearancePage(OptionBinder& binder, QWidget* parent)
    : QWidget(parent), skinName_(new QLabel) {
    skinName_->setObjectName(QStringLiteral("SkinName"));
    // Shows the skin name literally rather than as rich text.
    skinName_->setTextFormat(Qt::PlainText);

    auto* main = new QGroupBox(QStringLiteral("Главное окно"));
    auto* mainGrid = new QGridLayout(main);
    QCheckBox* autoMin = binder.Check(QStringLiteral("Автоматически сворачивать"), &PlayerOptions::AutoMin);
    QSpinBox* delay = binder.Spin(&PlayerOptions::MinimizeTime);
    // The delay field is usable only while auto-minimize is checked.
    binder.EnableWith(autoMin, delay);
    // Full-width rows span both grid columns; labelled fields put the caption in column 0 and the
    // field in column 1.
    mainGrid->addWidget(autoMin, 0, 0, 1, 2);
    mainGrid->addWidget(new QLabel(QStringLiteral("Сворачивать через (МС.)")), 1, 0);
    mainGrid->addWidget(delay, 1, 1);
    AddTransparency(binder, mainGrid, 2, QStringLiteral("Прозрачность"), &PlayerOptions::UseTranspMain1,
                    &PlayerOptions::TranspValMain1);
    AddTransparency(binder, mainGrid, 3, QStringLiteral("Прозрачность мини"), &PlayerOptions::UseTranspMain2,
                    &PlayerOptions::TranspValMain2);
    auto* browse = new QPushButton(QStringLiteral("Обзор"));
    browse->setObjectName(QStringLiteral("SkinBrowse"));
    auto* skinRow = new QHBoxLayout;
    skinRow->addWidget(new QLabel(QStringLiteral("Скин:")));
    // The stretch factor 1 lets the name take the spare width between the caption and the browse
    // button.
    skinRow->addWidget(skinName_, 1);
    skinRow->addWidget(browse);
    mainGrid->addLayout(skinRow, 4, 0, 1, 2);
    mainGrid->addWidget(binder.Check(QStringLiteral("Двойной размер"), &PlayerOptions::DoubleSize), 5, 0, 1,
                        2);

    auto* running = new QGroupBox(QStringLiteral("Бегущая строка"));
    auto* runningGrid = new QGridLayout(running);
    runningGrid->addWidget(new QLabel(QStringLiteral("Скорость  строки")), 0, 0);
    runningGrid->addWidget(binder.Spin(&PlayerOptions::RunstrSpeed1), 0, 1);
    runningGrid->addWidget(new QLabel(QStringLiteral("Скорость мини строки")), 1, 0);
    runningGrid->addWidget(binder.Spin(&PlayerOptions::RunstrSpeed2), 1, 1);

    auto* eq = new QGroupBox(QStringLiteral("Зквалайзер"));
    auto* eqGrid = new QGridLayout(eq);
    eqGrid->addWidget(binder.Check(QStringLiteral("Не выходить за границы"), &PlayerOptions::NoLeaveDeskEQ),
                      0, 0, 1, 2);
    AddTransparency(binder, eqGrid, 1, QStringLiteral("Прозрачность"), &PlayerOptions::UseTranspEQ,
                    &PlayerOptions::TranspvalEQ);

    auto* list = new QGroupBox(QStringLiteral("Список"));
    auto* listGrid = new QGridLayout(list);
    listGrid->addWidget(binder.Check(QStringLiteral("Не выходить за границы"), &PlayerOptions::NoLeaveDeskPl),
                        0, 0, 1, 2);
    AddTransparency(binder, listGrid, 1, QStringLiteral("Прозрачность"), &PlayerOptions::UseTranspPl,
                    &PlayerOptions::TranspvalPl);
    listGrid->addWidget(binder.Check(QStringLiteral("показывать подсказку "), &PlayerOptions::ShowItemHint),
                        2, 0, 1, 2);

    auto* hints = new QGroupBox(QStringLiteral("Всплывающие подсказки"));
    auto* hintGrid = new QGridLayout(hints);
    hintGrid->addWidget(binder.Check(QStringLiteral("Использовать из скина"), &PlayerOptions::UseSkinHint), 0,
                        0, 1, 2);
    AddTransparency(binder, hintGrid, 1, QStringLiteral("Прозрачность"), &PlayerOptions::UseTranspHint,
                    &PlayerOptions::TranspvalHint);

    // Column 0 holds the main window, running string and hint groups; column 1 holds the equalizer
    // group and the list group, which spans rows 1 and 2. The stretch on empty row 3 keeps the
    // groups at the top.
    auto* layout = new QGridLayout(this);
    layout->addWidget(main, 0, 0);
    layout->addWidget(running, 1, 0);
    layout->addWidget(hints, 2, 0);
    layout->addWidget(eq, 0, 1);
    layout->addWidget(list, 1, 1, 2, 1);
    layout->setRowStretch(3, 1);

    // The page only reports the click; choosing and loading a skin happen wherever the signal is
    // connected.
    connect(browse, &QPushButton::clicked, this, &AppearancePage::SkinBrowseRequested);
}

void AppearancePage::SetSkinName(const QString& name) {
    skinName_->setText(name);
}
