#pragma once

#include "skin/list_painting.h"
#include "vk/vk_user.h"

#include <QHash>
#include <QImage>
#include <QWidget>

// The owner-drawn friends list: per row the user's photo (its 6-pixel border cut) and name. It
// paints the users it is given; their owner keeps them.
class TImgFriendsList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhotoBorder = 6;

    explicit TImgFriendsList(QWidget* parent = nullptr);

    // The users to show; null shows none. Call again (or ResetItem) after they changed.
    void SetUsers(const TUserList* users);
    int Count() const;
    const TUser* GetItem_(int index) const;
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    // The row of index is painted again with its photo read anew.
    void ResetItem(int index);
    // Selects the next user whose name or uid holds text (from the top for a new search).
    void FastSerch(const QString& text, bool newSearch);
    void MakeVisible(int index);
    int ItemAt(const QPoint& point) const;

    // The skin's selection image (its height is the row height), the name fonts and list colour.
    void SetLook(const QImage& selectItemBMP, const TListFont& selectItemTopFont,
                 const TListFont& normalItemTopFont, const QColor& listColor);
    int RowHeight() const;
    // The name as the row shows it.
    QString ShownName(int index) const;

signals:
    void Clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const QImage& Photo(const TUser& user) const;
    void DrawSelection(QPainter& p, const QRect& row) const;
    int VisibleRows() const;
    void SetTop(int row);

    const TUserList* FInfoList = nullptr;
    QImage FItemSel;
    TListFont FSelFontT;
    TListFont FNoSelFontT;
    QColor FListColor{Qt::white};
    int FItemIndex = -1;
    int FTop = 0;
    // Cut photos by file; a failed read is kept as a null image so it is not read again per paint.
    mutable QHash<QString, QImage> FPhotos;
};
