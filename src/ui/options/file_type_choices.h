#pragma once

#include "desktop/desktop_integration.h"

#include <QList>

// The file types the player offers to open and whether each is registered to it, for the options'
// check list and the start-up question alike.
class FileTypeChoices {
public:
    explicit FileTypeChoices(QList<FileTypeRegistration> types);

    int Count() const { return static_cast<int>(types_.size()); }
    QString Ext(int index) const { return types_.value(index).ext; }
    bool Marked(int index) const { return marks_.value(index); }
    bool AllMarked() const { return !marks_.contains(false); }

    // Reads every mark from the desktop's defaults.
    void ReadMarks();
    // Registers (on) or unregisters one type; false when the desktop files could not be written, the
    // marks then show what the files hold.
    bool SetMark(int index, bool on);
    // Every type at once ("Задействовать все", "Убрать все", the start-up question's "Yes").
    bool SetAll(bool on);

private:
    bool Register(const QList<FileTypeRegistration>& types);

    QList<FileTypeRegistration> types_;
    QList<bool> marks_;
};
