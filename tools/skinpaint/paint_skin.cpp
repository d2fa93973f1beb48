/*
 * Provides the two stock palettes, the shared helpers the window painters use, and PaintSkin,
 * which writes a finished skin to a folder. Art is drawn in design coordinates on images whose
 * device pixel ratio is the scale, so PaintAll at scale 1 and at scale 2 yields the same drawing
 * at two resolutions. PaintSkin writes the 2x images into the hi-res subfolder first, then each 1x
 * part as a 24-bit BMP or font text into the folder, and the places file last. The first failure
 * stops it with the path in error, leaving files already written in place.
 */
#include "skin/skin_pack.h"
#include "skin_art.h"

#include <QDir>
#include <QFile>
#include <QPainter>

TSkinPalette DefaultPalette() {
    TSkinPalette p;
    p.Name = QStringLiteral("Vornel");
    p.FontFace = QStringLiteral("DejaVu Sans");
    p.BodyTop = QColor(0xF7, 0xF8, 0xFB);
    p.BodyBottom = QColor(0xE4, 0xE8, 0xEF);
    p.Border = QColor(0xAE, 0xB7, 0xC6);
    p.Shine = QColor(255, 255, 255);
    p.Display = QColor(0xFF, 0xFF, 0xFF);
    p.DisplayBorder = QColor(0xCB, 0xD3, 0xDF);
    p.DisplayText = QColor(0x1D, 0x26, 0x35);
    p.DisplayDim = QColor(0x6A, 0x76, 0x89);
    p.Glyph = QColor(0x4A, 0x55, 0x68);
    p.GlyphHover = QColor(0x1F, 0x6F, 0xEB);
    p.HoverPill = QColor(0xD8, 0xE5, 0xFB);
    p.Accent = QColor(0x2F, 0x7C, 0xF6);
    p.AccentText = QColor(255, 255, 255);
    p.Groove = QColor(0xD5, 0xDB, 0xE5);
    p.ListBack = QColor(0xFF, 0xFF, 0xFF);
    p.ListText = QColor(0x1D, 0x26, 0x35);
    p.ListDim = QColor(0x80, 0x8A, 0x9B);
    p.Selected = QColor(0xDC, 0xE8, 0xFD);
    p.SelectedText = QColor(0x12, 0x3A, 0x80);
    p.Playing = QColor(0xEA, 0xF2, 0xFF);
    p.PlayingText = QColor(0x1F, 0x6F, 0xEB);
    p.HintBack = QColor(0x26, 0x2D, 0x3A);
    p.HintBorder = QColor(0x16, 0x1B, 0x24);
    p.HintText = QColor(0xF2, 0xF4, 0xF8);
    return p;
}

TSkinPalette DarkPalette() {
    TSkinPalette p;
    p.Name = QStringLiteral("Vornel Midnight");
    p.FontFace = QStringLiteral("DejaVu Sans");
    p.BodyTop = QColor(0x2C, 0x2F, 0x38);
    p.BodyBottom = QColor(0x1B, 0x1D, 0x23);
    p.Border = QColor(0x0C, 0x0D, 0x10);
    p.Shine = QColor(0x46, 0x4A, 0x56);
    p.Display = QColor(0x12, 0x14, 0x19);
    p.DisplayBorder = QColor(0x3A, 0x3E, 0x4A);
    p.DisplayText = QColor(0xEE, 0xF0, 0xF5);
    p.DisplayDim = QColor(0x94, 0x9A, 0xA8);
    p.Glyph = QColor(0xB4, 0xBA, 0xC6);
    p.GlyphHover = QColor(0xFF, 0x9F, 0x52);
    p.HoverPill = QColor(0x3A, 0x33, 0x30);
    p.Accent = QColor(0xFF, 0x8A, 0x3D);
    p.AccentText = QColor(0x1B, 0x1D, 0x23);
    p.Groove = QColor(0x3A, 0x3E, 0x4A);
    p.ListBack = QColor(0x12, 0x14, 0x19);
    p.ListText = QColor(0xE4, 0xE7, 0xEE);
    p.ListDim = QColor(0x80, 0x87, 0x96);
    p.Selected = QColor(0x2E, 0x33, 0x40);
    p.SelectedText = QColor(0xFF, 0xFF, 0xFF);
    p.Playing = QColor(0x33, 0x27, 0x1F);
    p.PlayingText = QColor(0xFF, 0xA2, 0x5E);
    // In the dark palette the hint swaps to a light bubble with dark text.
    p.HintBack = QColor(0xF0, 0xF1, 0xF4);
    p.HintBorder = QColor(0x9A, 0xA0, 0xAC);
    p.HintText = QColor(0x1B, 0x1D, 0x23);
    return p;
}

QImage NewArt(QSize logical, QImage::Format format, int scale) {
    // The pixels are left uninitialised, so the picture must be filled or fully painted before it
    // is read, as PaintBody and PaintKnob do.
    QImage art(logical * scale, format);
    art.setDevicePixelRatio(scale);
    return art;
}

QRgb ArtPixel(const QImage& art, int x, int y) {
    const int scale = qRound(art.devicePixelRatio());
    // Reads the device pixel at the top-left of the design pixel: at scale 2, design point (5, 7)
    // is read from (10, 14).
    return art.pixel(x * scale, y * scale);
}

QImage FlattenOnKey(const QImage& argb, const QColor& key) {
    // Converting to straight ARGB32 undoes any premultiplication, so forcing the alpha byte to
    // 0xFF below yields the pixel's true colour.
    const QImage source = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = qAlpha(in[x]) >= 128 ? (in[x] | 0xFF000000u) : key.rgb();
    }
    return out;
}

QImage PaintBody(const TSkinPalette& pal, QSize size, qreal radius, int scale) {
    QImage body = NewArt(size, QImage::Format_ARGB32_Premultiplied, scale);
    // Starting transparent lets the corners outside the rounded panel become key pixels when
    // flattened.
    body.fill(Qt::transparent);
    {
        QPainter p(&body);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, pal.BodyTop);
        gradient.setColorAt(1, pal.BodyBottom);
        const QRectF outer(0, 0, size.width(), size.height());
        p.setPen(Qt::NoPen);
        p.setBrush(pal.Border);
        // The border fills the full panel and the gradient is painted over it one pixel in, so
        // only a one-pixel rim of border colour shows.
        p.drawRoundedRect(outer, radius, radius);
        p.setBrush(gradient);
        p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        // A one-pixel light line under the top edge gives the panel its depth.
        p.setPen(QPen(pal.Shine, 1));
        p.setBrush(Qt::NoBrush);
        // The clip is a band as tall as the radius, so only the top edge and the upper curves of
        // the inner outline get the shine; with radius 11 that is the top 11 rows.
        p.setClipRect(QRectF(0, 0, size.width(), radius));
        p.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
    }
    // The painter's block has closed by here, so all drawing is finished before the image is
    // flattened.
    return FlattenOnKey(body, pal.Key);
}

namespace {

TPaintedImages PaintAll(const TSkinPalette& pal, int scale) {
    // Starts from an empty set with only the skin name in the header and lets the three window
    // painters fill it in turn.
    TPaintedImages out;
    out.Header.SkinName = pal.Name;
    PaintMainWindow(pal, scale, out);
    PaintPlaylistWindow(pal, scale, out);
    PaintEqualizerWindow(pal, scale, out);
    return out;
}

bool WriteHiResParts(const TPaintedImages& art, const QDir& dir, QString* error) {
    const QString folder = dir.filePath(QString::fromLatin1(SkinHiResFolderName));
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (int i = 0; i < SkinPartCount; ++i) {
        // Font parts have no image and are skipped, as in PaintSkin.
        if (IsFontPart(i))
            continue;
        const QString path = QDir(folder).filePath(SkinPartFileName(i));
        // Each image is converted to 24-bit RGB before being saved as BMP.
        if (!art.Parts[i].convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace

bool PaintSkin(const TSkinPalette& pal, const QString& folder, QString* error) {
    // This 1x set supplies the images, font texts and places written below; the 2x set is painted
    // separately, just for the hi-res subfolder.
    const TPaintedImages out = PaintAll(pal, 1);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    if (!WriteHiResParts(PaintAll(pal, 2), dir, error))
        return false;
    for (int i = 0; i < SkinPartCount; ++i) {
        const QString path = dir.filePath(SkinPartFileName(i));
        bool written = false;
        if (IsFontPart(i)) {
            QFile file(path);
            written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      file.write((i == spMainFonts ? out.MainFonts : out.ListFonts).toUtf8()) >= 0;
        } else {
            written = out.Parts[i].convertToFormat(QImage::Format_RGB888).save(path, "BMP");
        }
        if (!written) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    // Written from the 1x header only.
    QFile places(dir.filePath(QString::fromLatin1(SkinPlacesFileName)));
    if (!places.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        places.write(SkinPlacesText(out.Header).toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(places.fileName());
        return false;
    }
    return true;
}
