#pragma once

#include "skin/skin_package.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <array>

// The colours one painted skin is made of. Every image of a skin takes its colours from here, so
// the default and the dark skin share one drawing and differ only in palette.
struct TSkinPalette {
    QString Name;
    QString FontFace;
    QColor Key{255, 0, 255}; // transparent colour: pixel (0, 0) of every window image
    QColor BodyTop, BodyBottom, Border, Shine;
    QColor Display, DisplayBorder, DisplayText, DisplayDim;
    QColor Glyph, GlyphHover, HoverPill, Accent, AccentText;
    QColor Groove, ListBack, ListText, ListDim, Selected, SelectedText, Playing, PlayingText;
    QColor HintBack, HintBorder, HintText;
};

TSkinPalette DefaultPalette();
TSkinPalette DarkPalette();

enum class TGlyph {
    Play,
    Pause,
    Stop,
    Next,
    Prev,
    RepeatOne,
    Playlist,
    Equalizer,
    OnTop,
    Pin,
    Close,
    Speaker,
    Add,
    Remove,
    Options,
    RepeatAll,
    Favourite,
    Random,
    Menu,
    Power,
    Note,
    Playing
};

// Draws a glyph centred in box, anti-aliased, in colour.
void DrawGlyph(QPainter& p, TGlyph glyph, const QRectF& box, const QColor& colour);

// The window body: a rounded panel with a soft vertical gradient, anti-aliased, then flattened onto
// the key colour so its edge pixels never blend with it (a window region is all or nothing).
QImage PaintBody(const TSkinPalette& pal, QSize size, qreal radius, int scale);
// An empty picture of a logical size painted at scale pixels per design pixel: painters drawing on it
// work in design coordinates, so one drawing makes both the 1x and the 2x art.
QImage NewArt(QSize logical, QImage::Format format, int scale);
// The colour under a design point of a picture of any scale.
QRgb ArtPixel(const QImage& art, int x, int y);
// Replaces half-covered pixels of an ARGB image by the key colour or by their opaque colour.
QImage FlattenOnKey(const QImage& argb, const QColor& key);

void FillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& border);
QColor Mix(const QColor& a, const QColor& b, qreal t);

// Writes every part of a skin and its places.ini into folder, and the same drawing at twice the
// resolution into its "2x" subfolder. False when a file cannot be written.
bool PaintSkin(const TSkinPalette& pal, const QString& folder, QString* error);

// The separate drawings, one per window.
struct TPaintedImages {
    std::array<QImage, SkinPartCount> Parts; // null for the two font texts
    QString MainFonts;
    QString ListFonts;
    TSkinHeader Header;
};
// scale: pixels per design pixel (1 or 2); places and fonts are the same at every scale.
void PaintMainWindow(const TSkinPalette& pal, int scale, TPaintedImages& out);
void PaintPlaylistWindow(const TSkinPalette& pal, int scale, TPaintedImages& out);
void PaintEqualizerWindow(const TSkinPalette& pal, int scale, TPaintedImages& out);
