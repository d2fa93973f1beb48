/*
 * Turns pointer movement inside the list into a row-move target, and builds the data for dragging
 * a track out as a local file. Dragged-out data carries this process's id under a private format,
 * which IsOwnListDrag compares on drop.
 */
#include "skin/reorder_drag.h"

#include "core/name_helpers.h"

#include <algorithm>
#include <cstdlib>

std::optional<int> ReorderTarget(int pressItem, int currentItem, int count, bool hasSelection, int pressY,
                                 int currentY, int rowHeight) {
    if (pressItem < 0 || pressItem >= count || currentItem == pressItem || !hasSelection || count <= 0)
        return std::nullopt;
    // A pointer past the last row targets the last one: pressItem 1, currentItem 9, count 5 gives
    // 4, which still needs half a row of vertical travel (10 px at rowHeight 20).
    const int target = std::clamp(currentItem, 0, count - 1);
    if (target == pressItem || std::abs(currentY - pressY) < rowHeight / 2)
        return std::nullopt;
    return target;
}

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

const QString kOwnDragFormat = QStringLiteral("application/x-vornel-list-drag");

QByteArray ThisProcess() {
    return QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

bool IsOwnListDrag(const QMimeData* data) {
    return data && data->hasFormat(kOwnDragFormat) && data->data(kOwnDragFormat) == ThisProcess();
}

std::unique_ptr<QMimeData> MakeDragOutData(const TTrackData& track) {
    if ((track.CUEFlag && track.OneFile) || track.VKFlag || IsLink(track.filename))
        return nullptr;
    const QFileInfo file(track.filename);
    if (!file.isFile())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(file.absoluteFilePath())});
    data->setData(kOwnDragFormat, ThisProcess());
    return data;
}
