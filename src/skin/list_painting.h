#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;
class QFontMetrics;
struct TSkin;
struct TSkinScale;

// The five texts of a row, as the track list makes them (Name, time, Format, BitRate, Freq).
struct TListRowTexts {
    QString Name;
    QString time;
    QString Format;
    QString BitRate;
    QString Freq;
};

struct TListFont {
    QFont Font;
    QColor Color;
};

// How the track list paints its rows: fonts, row images and the list colour of the current skin.
struct TListLook {
    TListFont NormalItemTopFont, SelectItemTopFont, PlayItemTopFont;
    TListFont NormalItemDownFont, SelectItemDownFont, PlayItemDownFont;
    QImage SelectItemBMP, PlayItemBMP, ItemImageNormBMP, ItemImageSelectBMP, ItemImagePlayBMP;
    QColor ListColor{Qt::white};
    bool ShowScroll = false;
    bool AddNum = false;
    // The double size's whole zoom: the row's fixed margins grow with the pictures.
    int Zoom = 1;

    // Rows are as high as the selection image.
    int RowHeight() const;
};

// The row look of a loaded skin; listColor is the playlist image's pixel under the list. The row
// pictures and fonts are those of a window at scale.
TListLook ListLookFromSkin(const TSkin& skin, const QColor& listColor);
TListLook ListLookFromSkin(const TSkin& skin, const QColor& listColor, const TSkinScale& scale);

// Cuts three characters at a time from the end while the text is wider than maxWidth and has at least
// four characters, then appends "..." (nothing is cut from a text that fits).
QString ShortenItemName(const QString& name, const QFontMetrics& metrics, int maxWidth);

// ".::MP3::. 44.1 KHz 320 Kbps"
QString ItemSecondLine(const TListRowTexts& texts);

// Paints one row: index from 0, row the row's rectangle, listWidth the list control's width.
void DrawListItem(QPainter& p, const QRect& row, int index, const TListRowTexts& texts, bool selected,
                  bool playing, int listWidth, const TListLook& look);

// Scrolling: MaxScroll = count − (list height div row height); ItemsInRectCount rounds.
int MaxScroll(int count, int listHeight, int rowHeight);
int ItemsInRectCount(int listHeight, int rowHeight);
