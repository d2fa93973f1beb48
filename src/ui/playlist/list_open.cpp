/*
 * Asks whether an opened list is appended to the current one or starts a new one, in a modal tool
 * window without a close button. closeEvent ignores a close request unless FClosing is set, which
 * the OK handler does only around its accept. Escape is swallowed, so the user cannot reject the
 * dialog.
 */
#include "ui/playlist/list_open.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TList_Open::TList_Open(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("List_Open"));
    setWindowTitle(QStringLiteral("Открытие списка"));
    setModal(true);

    auto* group = new QGroupBox(QStringLiteral("Что сделать ?"), this);
    FAppend = new QRadioButton(QStringLiteral("Добавить к текущему"), group);
    FNew = new QRadioButton(QStringLiteral("Создать новый"), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(FAppend);
    groupLayout->addWidget(FNew);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        FClosing = true;
        accept();
        FClosing = false;
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

TListOpenChoice TList_Open::Ask() {
    // Reset before each show, so a choice from the last question never carries over.
    FNew->setChecked(true);
    // Only "OK" accepts; a rejection comes from the program (the session ends), never from the user.
    return exec() == QDialog::Accepted ? Choice() : TListOpenChoice::locCancel;
}

TListOpenChoice TList_Open::Choice() const {
    return FAppend->isChecked() ? TListOpenChoice::locAppend : TListOpenChoice::locNew;
}

// Title-bar and system close requests are ignored outside the OK handler.
void TList_Open::closeEvent(QCloseEvent* event) {
    if (!FClosing)
        event->ignore();
}

void TList_Open::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog; the question has no way out but "OK".
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
