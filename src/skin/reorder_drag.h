#pragma once

#include <optional>

// Where a row dragged inside the list lands on release: nothing when the pointer stayed on the
// pressed row, nothing is selected, or it moved less than half a row vertically.
std::optional<int> ReorderTarget(int pressItem, int currentItem, int count, bool hasSelection, int pressY,
                                 int currentY, int rowHeight);

#include "playlist/track_data.h"

#include <memory>

class QMimeData;

// What dragging a track out of the list offers: the local file as a file URL. Nothing for a track
// of a single-file CUE sheet (the file holds other tracks too), a link, or a file that is gone.
// VK tracks offer nothing here: the list's VK drag-out hook offers them as files downloaded on drop.
// The data also names this process, so the player's own windows can tell the drag from a file
// manager's and leave it alone.
std::unique_ptr<QMimeData> MakeDragOutData(const TTrackData& track);
// True when data is a track dragged out of a list of this very process.
bool IsOwnListDrag(const QMimeData* data);
