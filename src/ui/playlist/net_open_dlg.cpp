/*
 * Small tool dialog for one stream link. Add is enabled only while MakeStreamTrack accepts the
 * box's text. A click accepts the dialog and then emits LinkAdded with the trimmed link.
 */
#include "ui/playlist/net_open_dlg.h"

#include "playlist/list_opener.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TNet_OpenDLG::TNet_OpenDLG(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("Net_OpenDLG"));
    setWindowTitle(QStringLiteral("Добавить URL ссылку"));
    FLink = new QLineEdit(this);
    FLink->setPlaceholderText(QStringLiteral("http://"));
    FLink->setMinimumWidth(320);
    FAdd = new QPushButton(QStringLiteral("Добавить"), this);
    FAdd->setObjectName(QStringLiteral("AddButton"));
    FAdd->setDefault(true);
    FAdd->setEnabled(false);
    connect(FLink, &QLineEdit::textChanged, this,
            [this](const QString& text) { FAdd->setEnabled(MakeStreamTrack(text) != nullptr); });
    connect(FAdd, &QPushButton::clicked, this, [this] {
        const QString link = FLink->text().trimmed();
        // Checked again on the trimmed text, since the enable test above uses the text as typed.
        if (!MakeStreamTrack(link))
            return;
        // The dialog is accepted before the signal, so receivers of LinkAdded run with it already
        // closed.
        accept();
        emit LinkAdded(link);
    });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FLink, 1);
    layout->addWidget(FAdd);
}

void TNet_OpenDLG::showEvent(QShowEvent* event) {
    // Cleared on each show, so a reused dialog opens empty with the caret in the box.
    FLink->clear();
    FLink->setFocus();
    QDialog::showEvent(event);
}
