#pragma once

#include <QString>

// Names for "Сохранить список".

// The name the header editor is preset with for a file chosen in the save dialog: the file-name
// part without a ".vnpl" extension.
QString VnplEditorName(const QString& chosenFile);
// Where a .vnpl save goes: the chosen folder, the editor's name made safe, and "(1)", "(2)" ...
// when that name is taken, so an existing list is never overwritten.
QString VnplSavePath(const QString& chosenFile, const QString& editorName);
// Where an M3U save goes: the chosen name, with ".m3u" added unless it already ends so.
QString M3uSavePath(const QString& chosenFile);
