#pragma once

#include <QString>
#include <QStringList>

// Entries under folder, searched as FindFiles searches it, whose names are not valid UTF-8: files
// with an extension of masks and folders. Such names cannot be held as text, so the folder search
// passes over them; these are the names to tell the user about, with the bad bytes shown as "\uFFFD".
QStringList FindUndecodableNames(const QString& folder, const QString& masks);

// What the user is told about them: why, then one name a line (at most kShownNames, then how many
// more).
QString NotAddedMessage(const QStringList& names);
constexpr int kShownNames = 15;
