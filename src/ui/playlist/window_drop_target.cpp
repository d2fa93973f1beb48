/*
 * An event filter on a window that accepts drops of file names from outside and hands the names to
 * a handler. A refusing callback can turn all drops down, and drags from the program's own list
 * are turned down too. Drag and drop events are always consumed here, so the window itself never
 * handles them.
 */
#include "ui/playlist/window_drop_target.h"

#include "skin/reorder_drag.h"
#include "ui/playlist/file_drops.h"

#include <QDropEvent>
#include <QWidget>

WindowDropTarget::WindowDropTarget(QWidget& window, Handler handler, std::function<bool()> refusing)
    : QObject(&window), window_(window), handler_(std::move(handler)), refusing_(std::move(refusing)) {
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
}

bool WindowDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases; the drag is
        // accepted only when all three checks pass, and true is returned either way.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!(refusing_ && refusing_()) && !IsOwnListDrag(drag->mimeData()) &&
            CarriesFileNames(drag->mimeData()))
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A track of our own list would only be added and played a second time.
        if ((refusing_ && refusing_()) || IsOwnListDrag(drop->mimeData()))
            return true;
        const QStringList names = DroppedFileNames(drop->mimeData());
        if (names.isEmpty())
            return true;
        drop->acceptProposedAction();
        // Queued, so the handler runs later from the event loop, after the drop event has
        // returned.
        QMetaObject::invokeMethod(
            this, [this, names] { handler_(names); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}
