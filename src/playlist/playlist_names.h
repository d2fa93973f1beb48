#pragma once

#include <QString>
#include <QStringList>

// Extension sets, each a text of "*." + extension + ";" entries; membership ignores case.
extern const QString PlayableExtSet;
extern const QString ListExtSet;
extern const QString ShortcutExtSet;

// "*" + the name's extension lower-cased with its dot + ";"; "*;" style keys never match a set,
// so a name without extension belongs to none.
QString ExtensionKey(const QString& name);
bool InExtSet(const QString& name, const QString& set);

enum class TNameKind { nkFile, nkFolder };

// Dropped names, arguments and handed-over names: a folder, or a name without extension, is added
// as a folder; anything else is opened as a file.
TNameKind ClassifyName(const QString& name);

// The open dialog filter of "Файл"/"Добавить", in Qt's "Title (patterns);;..." form.
QString AudioOpenFilter();
// The open dialog filter of "Открыть список".
QString ListOpenFilter();
// The save dialog filter of "Сохранить список", own format first.
QString SaveListFilter();

// The folder of a path with a trailing "/".
QString WithTrailingSlash(const QString& folder);
