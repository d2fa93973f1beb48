/*
 * Implements TUserPrompts with the standard QFileDialog and QMessageBox dialogs, every box titled
 * with BoxTitle. The save filter lists the own format first, and that order is what gives SaveFile
 * its filter index.
 */
#include "ui/playlist/user_prompts.h"

#include "core/widgets/browse_folder.h"

#include <QFileDialog>
#include <QMessageBox>

static const QString BoxTitle = QStringLiteral("Vornel beta");

QString SaveListFilter() {
    return QStringLiteral("VN PlayList (*.vnpl *.VNPL);;M3U PlayList (*.m3u *.M3U)");
}

QStringList TDialogPrompts::OpenFiles(QWidget* parent, const QString& filter, bool multiple) {
    // Both modes return an empty list on cancel; the single-file mode wraps its one name in a
    // list.
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString TDialogPrompts::SaveFile(QWidget* parent, const QString& presetName, int& filterIndex) {
    const QString filter = SaveListFilter();
    QString selected;
    // DontConfirmOverwrite leaves the overwrite question to the caller.
    const QString file = QFileDialog::getSaveFileName(parent, QString(), presetName, filter, &selected,
                                                      QFileDialog::DontConfirmOverwrite);
    // The index is the chosen filter's position in the split list: "M3U PlayList (*.m3u *.M3U)"
    // gives 1; an unmatched filter gives -1, turned into 0.
    filterIndex = filter.split(QStringLiteral(";;")).indexOf(selected);
    if (filterIndex < 0)
        filterIndex = 0;
    return file;
}

QString TDialogPrompts::BrowseFolder(QWidget* parent) {
    return BrowseForFolder(parent);
}

void TDialogPrompts::Warning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, BoxTitle, text);
}

bool TDialogPrompts::ConfirmWarning(QWidget* parent, const QString& text) {
    // True only for Ok; Cancel or closing the box gives false.
    return QMessageBox::warning(parent, BoxTitle, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void TDialogPrompts::Information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, BoxTitle, text);
}
