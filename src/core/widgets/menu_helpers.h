#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

// Appends to parent an entry with caption. With a template menu the entry becomes a sub-menu holding
// copies of the template's entries; handler (may be empty) runs when the entry is chosen.
QAction* AddMenuItem(QMenu* parent, QMenu* templateMenu, const QString& caption,
                     std::function<void()> handler = {});

// Appends to target, for each entry of source in order, an entry with the same caption that does
// what choosing the source entry does. Separators and sub-menus are copied as such.
void CopyMenuItems(QMenu* source, QMenu* target);
