#pragma once

#include "desktop/desktop_integration.h"

#include <QList>
#include <QStringList>

// The file types the player offers to open and whether each is registered to it, for the options'
// check list and the start-up question alike. Extensions the desktop gives one MIME type (MOD and
// MTM are both audio/x-mod, MID, MIDI and KAR audio/midi) share one default application, so they
// form one row: a row per type would let one mark silently undo the others.
class FileTypeChoices {
public:
    explicit FileTypeChoices(QList<FileTypeRegistration> types);

    int Count() const { return static_cast<int>(rows_.size()); }
    // The row's caption: its extensions joined by ", ".
    QString Ext(int index) const;
    QStringList Exts(int index) const;
    QList<FileTypeRegistration> Types(int index) const { return rows_.value(index).types; }
    QString MimeType(int index) const { return rows_.value(index).mimeType; }
    bool Marked(int index) const { return index >= 0 && index < Count() && rows_[index].marked; }
    bool AllMarked() const;

    // Reads every mark from the desktop's defaults.
    void ReadMarks();
    // Registers (on) or unregisters one row; false when the desktop files could not be written, the
    // marks then show what the files hold.
    bool SetMark(int index, bool on);
    // Every row at once ("Задействовать все", "Убрать все", the start-up question's "Yes").
    bool SetAll(bool on);

private:
    struct Row {
        QString mimeType;
        QList<FileTypeRegistration> types;
        bool marked = false;
    };
    bool Register(const QList<FileTypeRegistration>& types);
    bool IsRegistered(const Row& row) const;

    QList<Row> rows_;
};
