/*
 * An owner-drawn list over a TPlayListModel it does not own. The model's callbacks funnel into
 * ModelChanged, which repaints at once but defers the scroll clamp and the Changed signal to one
 * zero-delay timer per event-loop turn. FTop, the row at the top, moves only through SetTop, which
 * clamps it to 0..MaxScroll and reports scroll and visible-row changes. The mouse handlers share
 * the press state: a left press selects its row and remembers the previous selection, moves follow
 * the pointer or start a drag out, release reorders or restores, and ResetPress ends every press.
 */
#include "skin/img_play_list.h"

#include "playlist/track_info.h"
#include "skin/reorder_drag.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

// Until a skin arrives: plain rows with a visible selection.
static TListLook DefaultLook() {
    TListLook look;
    QImage select(20, 30, QImage::Format_RGB32);
    select.fill(QColor(200, 215, 240));
    look.SelectItemBMP = select;
    look.PlayItemBMP = select;
    // fill detaches the shared copy, so the selection image keeps its own colour.
    look.PlayItemBMP.fill(QColor(170, 195, 235));
    look.PlayItemTopFont.Font.setBold(true);
    return look;
}

TImgPlayList::TImgPlayList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Main_PlayList"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetLook(DefaultLook());
}

TImgPlayList::~TImgPlayList() {
    // The model outlives this list: it must not call back into a half-destroyed widget.
    SetModel(nullptr);
}

void TImgPlayList::SetModel(TPlayListModel* model) {
    if (model == FModel)
        return;
    // The old model's callbacks are cleared so it can no longer call into this list.
    if (FModel) {
        FModel->SetOnChanged({});
        FModel->SetOnClick({});
    }
    FModel = model;
    if (FModel) {
        FModel->SetOnChanged([this] { ModelChanged(); });
        FModel->SetOnClick([this] { emit Clicked(); });
    }
    // A press in progress refers to rows of the previous model.
    ResetPress();
    ModelChanged();
}

void TImgPlayList::SetItemIndex(int index) {
    if (!FModel)
        return;
    FModel->SetItemIndex(index);
    MakeVisible(FModel->ItemIndex());
}

void TImgPlayList::SetPlayedIndex(int index) {
    if (FModel)
        FModel->SetPlayedIndex(index);
}

void TImgPlayList::SetLook(const TListLook& look) {
    // AddNum and ShowScroll are the list's own settings, saved before the copy and put back so a
    // skin change cannot alter them.
    const bool addNum = FLook.AddNum;
    const bool showScroll = FLook.ShowScroll;
    FLook = look;
    FLook.AddNum = addNum;
    FLook.ShowScroll = showScroll;
    // At least 1, since every row calculation divides by it.
    FRowHeight = std::max(1, FLook.RowHeight());
    SetTop(FTop, false);
    update();
}

void TImgPlayList::SetAddNum(bool on) {
    FLook.AddNum = on;
    update();
}

void TImgPlayList::SetShowScroll(bool on) {
    FLook.ShowScroll = on;
    update();
}

int TImgPlayList::MaxScroll() const {
    return ::MaxScroll(Count(), height(), FRowHeight);
}

int TImgPlayList::ItemsInRectCount() const {
    return ::ItemsInRectCount(height(), FRowHeight);
}

void TImgPlayList::SetPosScroll(int row) {
    SetTop(row, false);
}

void TImgPlayList::SetTop(int row, bool report) {
    const int top = std::clamp(row, 0, MaxScroll());
    if (top == FTop)
        return;
    FTop = top;
    update();
    // report is false when the caller set the position itself, so ScrollChanged does not echo
    // back; VisibleRowsChanged goes out either way.
    if (report)
        emit ScrollChanged(FTop);
    emit VisibleRowsChanged(FTop, ItemsInRectCount());
}

void TImgPlayList::MakeVisible(int index) {
    if (index < 0 || index >= Count())
        return;
    // With height 300 and rows of 30, 10 rows fit; top 5 and index 20 gives a new top of 11,
    // showing rows 11 to 20 with the index last.
    const int visible = std::max(1, height() / FRowHeight);
    if (index < FTop)
        SetTop(index, true);
    else if (index >= FTop + visible)
        SetTop(index - visible + 1, true);
}

int TImgPlayList::RowAt(const QPoint& point) const {
    // Not clamped to Count, so points below the last row give rows past the end.
    return FTop + point.y() / FRowHeight;
}

int TImgPlayList::ItemAt(const QPoint& point) const {
    if (!rect().contains(point))
        return -1;
    const int row = RowAt(point);
    return row < Count() ? row : -1;
}

QRect TImgPlayList::ItemRect(int index) const {
    return QRect(0, (index - FTop) * FRowHeight, width(), FRowHeight);
}

QString TImgPlayList::ItemHint(int index) const {
    const PTrackData track = FModel ? FModel->GetItem_(index) : nullptr;
    return track ? QString::number(index + 1) + QLatin1Char('.') + track->Name : QString();
}

void TImgPlayList::ModelChanged() {
    update();
    if (FChangePending)
        return;
    // A load of thousands of tracks changes the model thousands of times; listeners hear once.
    FChangePending = true;
    // The scroll clamp waits with the signal, because MaxScroll shrinks only as the whole burst of
    // removals lands.
    QTimer::singleShot(0, this, [this] {
        FChangePending = false;
        if (FTop > MaxScroll())
            SetTop(MaxScroll(), true);
        emit Changed();
    });
}

void TImgPlayList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), FLook.ListColor);
    if (!FModel)
        return;
    // Only rows crossing the exposed area are drawn: with top 10, rows of 30 and an area from y 45
    // to 104, rows 11 to 13.
    const int first = FTop + event->rect().top() / FRowHeight;
    const int last = std::min(Count() - 1, FTop + event->rect().bottom() / FRowHeight);
    const int selected = FModel->ItemIndex();
    const int played = FModel->PlayedIndex();
    for (int index = first; index <= last; ++index) {
        const PTrackData track = FModel->GetItem_(index);
        if (!track)
            continue;
        // Texts are made here, for the rows in view only.
        const TTrackInfo info = MakeTrackInfo(*track);
        const TListRowTexts texts{info.Name, info.time, info.Format, info.BitRate, info.Freq};
        DrawListItem(painter, QRect(0, (index - FTop) * FRowHeight, width(), FRowHeight), index, texts,
                     index == selected, index == played, width(), FLook);
    }
}

void TImgPlayList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetTop(FTop, true);
    // Emitted even when FTop stayed put, because the number of rows in view changes with the
    // height.
    emit VisibleRowsChanged(FTop, ItemsInRectCount());
}

void TImgPlayList::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120; each notch scrolls 3 rows, and an event under 120 scrolls nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        SetTop(FTop - steps * 3, true);
    event->accept();
}

void TImgPlayList::ResetPress() {
    FPressed = false;
    FPressItem = -1;
    FCurrentItem = -1;
}

void TImgPlayList::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (!FModel)
        return;
    if (event->button() != Qt::LeftButton) {
        // A right press selects the row under it, so the context menu acts on what was clicked.
        const int item = ItemAt(event->position().toPoint());
        if (item >= 0)
            FModel->SetItemIndex(item);
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept so a release outside the list or a finished drag out can restore the selection.
    FPressSelection = FModel->ItemIndex();
    FPressPoint = FCurrentPoint = event->position().toPoint();
    FPressItem = FCurrentItem = ItemAt(FPressPoint);
    FPressed = true;
    if (FPressItem >= 0)
        FModel->SetItemIndex(FPressItem);
    QToolTip::hideText();
    emit Clicked();
}

void TImgPlayList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!FPressed || !FModel)
        return;
    FCurrentPoint = point;
    if (!rect().contains(point)) {
        // FDraggingOut keeps a second drag from starting while the first one's exec is still
        // running.
        if (FDragEnabled && !FDraggingOut && FPressItem >= 0)
            StartDragOut();
        return;
    }
    FCurrentItem = RowAt(point);
    // While held, the selection follows the pointer's row; rows past the end leave it unchanged.
    if (FDragEnabled && FCurrentItem < Count())
        FModel->SetItemIndex(FCurrentItem);
}

void TImgPlayList::StartDragOut() {
    const PTrackData track = FModel->GetItem_(FPressItem);
    if (!track)
        return;
    const bool vk = track->VKFlag && FVkDragOut;
    // VK tracks use the maker set by the app when there is one; all others use MakeDragOutData.
    std::unique_ptr<QMimeData> data = vk ? FVkDragOut(*track) : MakeDragOutData(*track);
    if (!data)
        return;
    FDraggingOut = true;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the mime data, so the unique_ptr lets go of it.
    drag->setMimeData(data.release());
    // The downloaded file is a temporary one: the target may take it away.
    drag->exec(vk ? Qt::MoveAction | Qt::CopyAction : Qt::CopyAction, vk ? Qt::MoveAction : Qt::CopyAction);
    FDraggingOut = false;
    // The drag ran to its end inside this handler; the button is up by now.
    FModel->SetItemIndex(FPressSelection);
    ResetPress();
}

void TImgPlayList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FPressed || !FModel) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point)) {
        // Released outside the list: the selection from before the press comes back.
        FModel->SetItemIndex(FPressSelection);
    } else if (FDragEnabled) {
        const std::optional<int> target =
            ReorderTarget(FPressItem, RowAt(point), Count(), FModel->ItemIndex() >= 0, FPressPoint.y(),
                          point.y(), FRowHeight);
        // ReorderTarget gives no target when the drop would not move the row; the pressed row is
        // then simply selected.
        if (target) {
            FModel->MoveItem(FPressItem, *target);
            FModel->SetItemIndex(*target);
            emit ItemMoved(FPressItem, *target);
        } else if (FPressItem >= 0) {
            FModel->SetItemIndex(FPressItem);
        }
    }
    ResetPress();
}

void TImgPlayList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && ItemAt(event->position().toPoint()) >= 0)
        emit DoubleClicked();
}

void TImgPlayList::keyPressEvent(QKeyEvent* event) {
    bool consumed = false;
    emit KeyDown(event, consumed);
    if (consumed)
        return;
    // A page is one row less than what fits: 300 high with rows of 30 gives 9.
    const int page = std::max(1, height() / FRowHeight - 1);
    int target = ItemIndex();
    switch (event->key()) {
    case Qt::Key_Up:
        target = std::max(0, target - 1);
        break;
    case Qt::Key_Down:
        // Past the end is cut back at the SetItemIndex call below; with no selection (-1), Down
        // goes to row 0.
        target = target + 1;
        break;
    case Qt::Key_PageUp:
        target = std::max(0, target - page);
        break;
    case Qt::Key_PageDown:
        target = target + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = Count() - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (Count() == 0)
        return;
    SetItemIndex(std::min(target, Count() - 1));
    emit Clicked();
}

void TImgPlayList::keyReleaseEvent(QKeyEvent* event) {
    bool consumed = false;
    emit KeyUp(event, consumed);
    if (!consumed)
        QWidget::keyReleaseEvent(event);
}

bool TImgPlayList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // No row hint while a press is held, so dragging is not covered by tips.
        const int item = FShowItemHint && !FPressed ? ItemAt(help->pos()) : -1;
        if (item < 0) {
            QToolTip::hideText();
            FHintItem = -1;
        } else {
            // Each row is its own tip area, so moving to another row replaces the hint at once.
            QToolTip::showText(help->globalPos(), ItemHint(item), this, ItemRect(item));
            FHintItem = item;
        }
        return true;
    }
    if (event->type() == QEvent::Leave)
        FHintItem = -1;
    return QWidget::event(event);
}
