/*
 * Implements TVkPrompts with Qt's standard modal boxes; each method shows one box with the given
 * parent and returns the user's answer.
 */
#include "ui/vk/vk_prompts.h"

#include "vk/vk_list_save.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// The title used by the message and question boxes.
const QString kTitle = QStringLiteral("Vornel beta");
}

void TVkDialogPrompts::Message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kTitle, text);
}

bool TVkDialogPrompts::ConfirmWarning(QWidget* parent, const QString& text) {
    // No is the default button, so pressing Enter without choosing answers No.
    return QMessageBox::warning(parent, QStringLiteral("WARNING"), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void TVkDialogPrompts::Question(QWidget* parent, const QString& text) {
    QMessageBox(QMessageBox::Question, kTitle, text, QMessageBox::Ok, parent).exec();
}

bool TVkDialogPrompts::InputQuery(QWidget* parent, const QString& title, const QString& prompt,
                                  QString& value) {
    bool ok = false;
    // The field starts with the caller's value, and that value is overwritten only when the user
    // presses OK.
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QString TVkDialogPrompts::SaveFile(QWidget* parent, const QString& presetName, int& filterIndex) {
    const QStringList filters = VkListSaveFilter().split(QStringLiteral(";;"));
    QString selected = filters.value(0);
    const QString name =
        QFileDialog::getSaveFileName(parent, QString(), presetName, VkListSaveFilter(), &selected);
    // Turns the chosen filter back into its position in the filter list; a filter that is not
    // found (-1) becomes 0.
    filterIndex = std::max(0, static_cast<int>(filters.indexOf(selected)));
    return name;
}
