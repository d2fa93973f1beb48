#pragma once

#include "playlist/track_list_model.h"
#include "skin/list_painting.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

class QMimeData;

// The owner-drawn track list. It paints a list model it is given (and never owns), only the rows in
// view, making their texts at paint time, so a list of 100,000 tracks scrolls as fast as one of ten.
// Until a model is given it shows an empty list.
// Pressing and dragging a row reorders the list; dragging it out of the list offers the file to
// other programs.
class TImgPlayList : public QWidget {
    Q_OBJECT
public:
    explicit TImgPlayList(QWidget* parent = nullptr);
    ~TImgPlayList() override;

    // The model to show; it must outlive this list or be replaced (null: none) before it goes.
    void SetModel(TPlayListModel* model);
    TPlayListModel* Model() const { return FModel; }
    int Count() const { return FModel ? FModel->Count() : 0; }
    int ItemIndex() const { return FModel ? FModel->ItemIndex() : -1; }
    void SetItemIndex(int index);
    int PlayedIndex() const { return FModel ? FModel->PlayedIndex() : -1; }
    void SetPlayedIndex(int index);

    // The skin's row look; AddNum and ShowScroll stay as this list has them.
    void SetLook(const TListLook& look);
    const TListLook& Look() const { return FLook; }
    int RowHeight() const { return FRowHeight; }

    // Row numbers before the names (setting AddNum).
    bool AddNum() const { return FLook.AddNum; }
    void SetAddNum(bool on);
    // Room kept at the right for a scroll bar drawn inside the list.
    bool ShowScroll() const { return FLook.ShowScroll; }
    void SetShowScroll(bool on);
    // Rows reorder by dragging, and local tracks drag out to other programs.
    void SetDragEnabled(bool on) { FDragEnabled = on; }
    // Resting the pointer on a row shows its number and name (setting ShowItemHint).
    void SetShowItemHint(bool on) { FShowItemHint = on; }

    // Scrolling: PosScroll is the row shown at the top.
    int MaxScroll() const;
    int MinScroll() const { return 0; }
    int PosScroll() const { return FTop; }
    void SetPosScroll(int row);
    int ItemsInRectCount() const;
    void MakeVisible(int index);

    // The row under a point, -1 when there is none; RowAt gives the unclamped row number.
    int ItemAt(const QPoint& point) const;
    int RowAt(const QPoint& point) const;
    QRect ItemRect(int index) const;
    // The hint text of a row: its position + 1, "." and its name.
    QString ItemHint(int index) const;

    // True while a drag of ours runs (our own drop targets then accept nothing).
    bool DraggingOut() const { return FDraggingOut; }
    // What dragging a VK track out offers (a file that is downloaded when dropped); set by the app.
    using TVkDragOut = std::function<std::unique_ptr<QMimeData>(const TTrackData&)>;
    void SetVkDragOut(TVkDragOut make) { FVkDragOut = std::move(make); }

signals:
    // A click on a row, or a search that selected one as a click would.
    void Clicked();
    void DoubleClicked();
    // The list scrolled by itself (onUpdateScroll).
    void ScrollChanged(int row);
    // The tracks, selection, playing index or header changed; raised once per event-loop turn.
    void Changed();
    // Key presses go to the player's key handling first; consumed keys are not used here.
    void KeyDown(QKeyEvent* event, bool& consumed);
    void KeyUp(QKeyEvent* event, bool& consumed);
    // A row was moved by dragging.
    void ItemMoved(int from, int to);
    // Rows first .. first + count - 1 are now on screen (scrolled or resized).
    void VisibleRowsChanged(int first, int count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ModelChanged();
    void SetTop(int row, bool report);
    void StartDragOut();
    void ResetPress();

    TPlayListModel* FModel = nullptr;
    TListLook FLook;
    int FRowHeight = 30;
    int FTop = 0;
    bool FDragEnabled = true;
    bool FShowItemHint = false;
    bool FChangePending = false;
    bool FDraggingOut = false;
    TVkDragOut FVkDragOut;
    int FHintItem = -1;

    // Press state shared by the mouse handlers.
    bool FPressed = false;
    int FPressItem = -1;
    int FPressSelection = -1;
    int FCurrentItem = -1;
    QPoint FPressPoint;
    QPoint FCurrentPoint;
};
