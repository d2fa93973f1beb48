/*
 * Builds menu entries: AddMenuItem adds a plain action or, given a template, a sub-menu that
 * CopyMenuItems fills by walking the template, recursing into its sub-menus and making each copied
 * click trigger the original action.
 */
#include "menu_helpers.h"

#include <QAction>
#include <QMenu>

QAction* AddMenuItem(QMenu* parent, QMenu* templateMenu, const QString& caption,
                     std::function<void()> handler) {
    if (!parent)
        return nullptr;
    QAction* entry = nullptr;
    // With a template the returned entry is the sub-menu's own action, and the handler is
    // connected to that action.
    if (templateMenu) {
        QMenu* sub = parent->addMenu(caption);
        CopyMenuItems(templateMenu, sub);
        entry = sub->menuAction();
    } else {
        entry = parent->addAction(caption);
    }
    if (handler)
        QObject::connect(entry, &QAction::triggered, entry, [handler = std::move(handler)] { handler(); });
    return entry;
}

void CopyMenuItems(QMenu* source, QMenu* target) {
    if (!source || !target || source == target)
        return;
    const QList<QAction*> entries = source->actions();
    // The action list is copied before the loop, so entries appended to target during the walk
    // never join it.
    for (QAction* original : entries) {
        if (original->isSeparator()) {
            target->addSeparator();
        } else if (QMenu* sub = original->menu()) {
            // A menu inside itself would copy for ever.
            if (sub != target)
                CopyMenuItems(sub, target->addMenu(original->text()));
        } else {
            QAction* copy = target->addAction(original->text());
            // The copy's click runs the original's handlers; the connection ends with either action.
            QObject::connect(copy, &QAction::triggered, original, [original] { original->trigger(); });
        }
    }
}
