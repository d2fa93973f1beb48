/*
 * Shows each AppPrompts box as a modal Qt message box with no parent window, blocking until the
 * user answers; only Ask takes its title from the caller.
 */
#include "app/app_prompts.h"

#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Vornel beta");
}

void DialogAppPrompts::Warning(const QString& text) {
    QMessageBox::warning(nullptr, kTitle, text);
}

void DialogAppPrompts::Critical(const QString& text) {
    QMessageBox::critical(nullptr, kTitle, text);
}

void DialogAppPrompts::Message(const QString& text) {
    QMessageBox(QMessageBox::Question, kTitle, text, QMessageBox::Ok).exec();
}

AppPrompts::Answer DialogAppPrompts::Ask(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, Cancel included, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}
