/*
 * Paints a scrollable list of users borrowed through SetUsers, one row per user with a cropped
 * photo and a bold name. FTop is the first visible row and FItemIndex the selection (-1 for none);
 * SetTop and SetItemIndex keep both within the current Count. Photos are read lazily while
 * painting and cached by file name in FPhotos, which SetUsers empties and ResetItem trims for one
 * user. Row height comes from the selection image given to SetLook. A left click on a row, or
 * Return/Enter with a selection, emits Clicked.
 */
#include "ui/vk/img_friends_list.h"

#include "core/widgets/picture.h"
#include "ui/vk/fit_name.h"
#include "vk/friends_search.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TImgFriendsList::TImgFriendsList(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    FSelFontT.Font.setBold(true);
    FNoSelFontT.Font.setBold(true);
}

// The list is only pointed to; photo cache, scroll and selection start over since they belonged to
// the old users.
void TImgFriendsList::SetUsers(const TUserList* users) {
    FInfoList = users;
    FPhotos.clear();
    FTop = 0;
    FItemIndex = -1;
    update();
}

int TImgFriendsList::Count() const {
    return FInfoList ? static_cast<int>(FInfoList->size()) : 0;
}

const TUser* TImgFriendsList::GetItem_(int index) const {
    return index >= 0 && index < Count() ? (*FInfoList)[size_t(index)].get() : nullptr;
}

void TImgFriendsList::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < Count() ? index : -1;
    update();
}

void TImgFriendsList::ResetItem(int index) {
    // Drops the cached photo of that user's file so the next paint reads it again; other users
    // with the same file reload too.
    if (const TUser* user = GetItem_(index))
        FPhotos.remove(user->photo);
    update();
}

void TImgFriendsList::FastSerch(const QString& text, bool newSearch) {
    if (!FInfoList)
        return;
    SetItemIndex(FastSerchUsers(*FInfoList, text, FItemIndex, newSearch));
    MakeVisible(FItemIndex);
}

void TImgFriendsList::SetLook(const QImage& selectItemBMP, const TListFont& selectItemTopFont,
                              const TListFont& normalItemTopFont, const QColor& listColor) {
    FItemSel = selectItemBMP;
    FSelFontT = selectItemTopFont;
    FNoSelFontT = normalItemTopFont;
    FListColor = listColor;
    update();
}

int TImgFriendsList::RowHeight() const {
    // A selection image under 8 pixels high, or none, falls back to 40: a 32-pixel image gives
    // 32-pixel rows, a 5-pixel one 40.
    return FItemSel.isNull() || FItemSel.height() < 8 ? 40 : FItemSel.height();
}

int TImgFriendsList::VisibleRows() const {
    return std::max(1, height() / RowHeight());
}

void TImgFriendsList::SetTop(int row) {
    // The top stops where the last page is full: 10 users and 3 visible rows allow tops 0..7; with
    // fewer users than rows it stays 0.
    FTop = std::clamp(row, 0, std::max(0, Count() - VisibleRows()));
    update();
}

void TImgFriendsList::MakeVisible(int index) {
    if (index < 0)
        return;
    if (index < FTop)
        SetTop(index);
    else if (index >= FTop + VisibleRows())
        SetTop(index - VisibleRows() + 1);
}

int TImgFriendsList::ItemAt(const QPoint& point) const {
    // The x position is ignored. The y check matters because integer division rounds -10/40 to 0,
    // which would map a point above the list to the top row; y 85, rows 40, top 2 gives row 4.
    const int row = FTop + point.y() / RowHeight();
    return point.y() >= 0 && row < Count() ? row : -1;
}

const QImage& TImgFriendsList::Photo(const TUser& user) const {
    static const QImage none;
    if (user.photo.isEmpty())
        return none;
    auto found = FPhotos.find(user.photo);
    if (found == FPhotos.end()) {
        // Cropping needs more than 12 pixels each way: a 100x100 file becomes the 88x88 area from
        // (6,6). Anything smaller, or a failed read, is stored as a null image.
        QImage photo = LoadPictureAsBitmap(user.photo);
        // VK photos carry a light frame; the row shows what is inside it.
        if (photo.width() > 2 * kPhotoBorder && photo.height() > 2 * kPhotoBorder)
            photo = photo.copy(kPhotoBorder, kPhotoBorder, photo.width() - 2 * kPhotoBorder,
                               photo.height() - 2 * kPhotoBorder);
        else
            photo = QImage();
        if (photo.height() > RowHeight())
            photo = photo.scaledToHeight(RowHeight(), Qt::SmoothTransformation);
        // The returned reference points into FPhotos, so it holds only until the cache next
        // changes.
        found = FPhotos.insert(user.photo, photo);
    }
    return *found;
}

void TImgFriendsList::DrawSelection(QPainter& p, const QRect& row) const {
    // Under 19 columns (2 + 15 + 2) the image cannot be sliced, so the row is filled with its
    // top-left pixel, or the palette highlight without an image.
    if (FItemSel.width() < 19) {
        p.fillRect(row, FItemSel.isNull() ? palette().highlight().color() : QColor(FItemSel.pixel(0, 0)));
        return;
    }
    // Three slices: 2 columns at each edge, the middle 15 stretched over the rest.
    const int h = row.height();
    p.drawImage(QRect(row.left(), row.top(), 2, h), FItemSel, QRect(0, 0, 2, FItemSel.height()));
    p.drawImage(QRect(row.left() + 2, row.top(), row.width() - 4, h), FItemSel,
                QRect(2, 0, 15, FItemSel.height()));
    p.drawImage(QRect(row.right() - 1, row.top(), 2, h), FItemSel,
                QRect(FItemSel.width() - 2, 0, 2, FItemSel.height()));
}

QString TImgFriendsList::ShownName(int index) const {
    const TUser* user = GetItem_(index);
    if (!user)
        return QString();
    return FitName(user->Name, width(), Photo(*user).width(), font());
}

void TImgFriendsList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FListColor);
    const int rowHeight = RowHeight();
    for (int i = FTop; i < Count() && (i - FTop) * rowHeight < height(); ++i) {
        const TUser& user = *(*FInfoList)[size_t(i)];
        const QRect row(0, (i - FTop) * rowHeight, width(), rowHeight);
        const bool selected = i == FItemIndex;
        if (selected)
            DrawSelection(p, row);
        const QImage& photo = Photo(user);
        p.drawImage(row.left(), row.top() + (rowHeight - photo.height()) / 2, photo);
        const TListFont& font = selected ? FSelFontT : FNoSelFontT;
        p.setFont(font.Font);
        p.setPen(font.Color);
        const QFontMetrics metrics(font.Font);
        // The name's top sits at the row's centre less the text height.
        const int textTop = std::max(row.top(), row.top() + rowHeight / 2 - metrics.height());
        p.drawText(row.left() + photo.width() + 6, textTop + metrics.ascent(),
                   FitName(user.Name, width(), photo.width(), this->font()));
    }
}

void TImgFriendsList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = ItemAt(event->position().toPoint());
    if (row < 0)
        return;
    SetItemIndex(row);
    emit Clicked(row);
}

void TImgFriendsList::wheelEvent(QWheelEvent* event) {
    // One wheel notch reports 120 and scrolls one row, up for a positive delta: 240 moves up two
    // rows, while deltas under 120 scroll nothing.
    SetTop(FTop - event->angleDelta().y() / 120);
}

void TImgFriendsList::keyPressEvent(QKeyEvent* event) {
    // With no selection (-1) both Up and Down land on row 0; on an empty list SetItemIndex turns
    // either result back into -1.
    int row = FItemIndex;
    switch (event->key()) {
    case Qt::Key_Up:
        row = std::max(0, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(Count() - 1, row + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FItemIndex >= 0)
            emit Clicked(FItemIndex);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetItemIndex(row);
    MakeVisible(row);
}
