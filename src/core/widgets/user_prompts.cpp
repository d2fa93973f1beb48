/*
 * Shows the prompts with Qt's message boxes, input dialog and file dialogs until AnswerForUser
 * stores a report callback. From then on every method returns at once: Tell hands its icon and
 * text to the callback, and each question returns its default without showing anything.
 * AnswerOpenQuestions handles dialogs that are already on screen by closing the modal ones, so the
 * two together end every wait on the user.
 */
#include "core/widgets/user_prompts.h"

#include "core/product_name.h"
#include "core/widgets/browse_folder.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

QMessageBox::Icon BoxIcon(UserPrompts::Icon icon) {
    switch (icon) {
    case UserPrompts::Icon::Information:
        return QMessageBox::Information;
    case UserPrompts::Icon::Question:
        return QMessageBox::Question;
    case UserPrompts::Icon::Warning:
        return QMessageBox::Warning;
    case UserPrompts::Icon::Critical:
        return QMessageBox::Critical;
    }
    // Reached only for an Icon value outside the four listed ones.
    return QMessageBox::NoIcon;
}

} // namespace

void DialogUserPrompts::AnswerForUser(Report report) {
    report_ = std::move(report);
}

void DialogUserPrompts::Tell(QWidget* parent, Icon icon, const QString& text) {
    if (report_) {
        report_(icon, text);
        return;
    }
    // exec runs a nested event loop until the box closes; its result is not needed, since OK is
    // the only button.
    QMessageBox(BoxIcon(icon), ProductName(), text, QMessageBox::Ok, parent).exec();
}

bool DialogUserPrompts::Confirm(QWidget* parent, Confirmation kind, const QString& text) {
    // While answering for the user this is the declining answer (Cancel or No), and nothing is
    // shown.
    if (report_)
        return false;
    switch (kind) {
    case Confirmation::OkCancel:
        return QMessageBox::warning(parent, ProductName(), text, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    case Confirmation::YesNoWarning:
        // No is the default button, so pressing Enter declines.
        return QMessageBox::warning(parent, QStringLiteral("WARNING"), text,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
}

UserPrompts::Answer DialogUserPrompts::Ask(QWidget* parent, const QString& title, const QString& text) {
    if (report_)
        return Answer::Cancel;
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool DialogUserPrompts::InputText(QWidget* parent, const QString& title, const QString& prompt,
                                  QString& value) {
    if (report_)
        return false;
    bool ok = false;
    // value presets the field and is overwritten only on OK, so a cancel leaves the caller's text
    // as it was.
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QStringList DialogUserPrompts::OpenFiles(QWidget* parent, const QString& filter, bool multiple) {
    if (report_)
        return {};
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // An empty name means cancel and becomes an empty list rather than a list holding one empty
    // text.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString DialogUserPrompts::SaveFile(QWidget* parent, const QString& presetName, const QString& filter,
                                    int& filterIndex, Overwrite overwrite) {
    // Set before any return, so the answered-for-user path also leaves 0.
    filterIndex = 0;
    if (report_)
        return {};
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // The first filter is preselected; getSaveFileName replaces selected with the filter the user
    // ends on.
    QString selected = filters.value(0);
    const QFileDialog::Options options =
        overwrite == Overwrite::LeaveToCaller ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    const QString name =
        QFileDialog::getSaveFileName(parent, QString(), presetName, filter, &selected, options);
    // indexOf returns -1 when the returned text matches none of the split filters, and max turns
    // that into 0. Example: filter "A (*.a);;B (*.b)" with B chosen splits into two entries and
    // gives 1.
    filterIndex = std::max(0, static_cast<int>(filters.indexOf(selected)));
    return name;
}

QString DialogUserPrompts::BrowseFolder(QWidget* parent) {
    if (report_)
        return {};
    return BrowseForFolder(parent);
}

void AnswerOpenQuestions() {
    // Guarded: closing one dialog may run code that deletes another.
    QList<QPointer<QDialog>> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // WA_ShowModal also catches dialogs that were made modal through the attribute rather than
        // through setModal.
        if (dialog && dialog->isVisible() && (dialog->isModal() || dialog->testAttribute(Qt::WA_ShowModal)))
            open.append(dialog);
    }
    for (const QPointer<QDialog>& dialog : open) {
        // A message box closes through its escape button, as Escape would press it; one without
        // ignores the close and is rejected like every other dialog.
        if (dialog && qobject_cast<QMessageBox*>(dialog.data()))
            dialog->close();
        // A message box that did close is hidden by now and skipped; whatever is still visible is
        // rejected, which ends its exec loop.
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}
