/*
 * Paints every player picture with QPainter on a 16-unit grid scaled to the requested pixel size,
 * so one set of shapes serves the tray glyphs, the program icon and the two document icons.
 * PaintImage makes a transparent, antialiased square and passes the unit size to a shape function;
 * Png encodes the result. InstallDesktopIcons writes each name at each theme size through
 * WriteIfChanged, which rewrites only files whose bytes differ.
 */
#include "desktop/desktop_icons.h"

#include "core/atomic_file.h"
#include "core/xdg_paths.h"
#include "desktop/desktop_integration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBlue(0x2a, 0x6f, 0xdb);

// Drawn on a 16-unit grid; u is the size of one unit in pixels.
void PaintGlyph(QPainter& p, PlayerGlyph glyph, qreal u) {
    p.setBrush(kBlue);
    // The disc is inset half a unit on every side, so its antialiased edge stays inside the
    // square.
    p.drawEllipse(QRectF(0.5 * u, 0.5 * u, 15 * u, 15 * u));
    p.setBrush(Qt::white);
    switch (glyph) {
    case PlayerGlyph::Playing: {
        QPainterPath triangle;
        // The triangle points right from x 6 to x 12 and is centred on row 8.
        triangle.moveTo(6 * u, 4 * u);
        triangle.lineTo(12 * u, 8 * u);
        triangle.lineTo(6 * u, 12 * u);
        triangle.closeSubpath();
        p.drawPath(triangle);
        break;
    }
    case PlayerGlyph::Paused:
        // Two 2-unit bars with a 2-unit gap between them, centred on column 8.
        p.drawRect(QRectF(5 * u, 4.5 * u, 2 * u, 7 * u));
        p.drawRect(QRectF(9 * u, 4.5 * u, 2 * u, 7 * u));
        break;
    case PlayerGlyph::Stopped:
        p.drawRect(QRectF(5 * u, 5 * u, 6 * u, 6 * u));
        break;
    }
}

// A sheet with a folded corner, the usual shape of a document icon.
void PaintSheet(QPainter& p, qreal u) {
    QPainterPath sheet;
    sheet.moveTo(2.5 * u, 0.5 * u);
    sheet.lineTo(10 * u, 0.5 * u);
    sheet.lineTo(13.5 * u, 4 * u);
    sheet.lineTo(13.5 * u, 15.5 * u);
    sheet.lineTo(2.5 * u, 15.5 * u);
    sheet.closeSubpath();
    // The outline is never thinner than one pixel: at 16 px u is 1 and the pen is 1, while at 64
    // px u is 4 and the pen is 2.
    p.setPen(QPen(QColor(0x55, 0x5a, 0x64), qMax(1.0, u / 2)));
    p.setBrush(QColor(0xf4, 0xf6, 0xfa));
    p.drawPath(sheet);
    // The pen is cleared again so the shapes drawn on top of the sheet have no outline.
    p.setPen(Qt::NoPen);
}

void PaintAudioFile(QPainter& p, qreal u) {
    PaintSheet(p, u);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(4 * u, 10 * u, 3.5 * u, 3 * u));
    p.drawEllipse(QRectF(8.5 * u, 9 * u, 3.5 * u, 3 * u));
    p.drawRect(QRectF(6.5 * u, 4.5 * u, 1 * u, 7 * u));
    p.drawRect(QRectF(11 * u, 3.5 * u, 1 * u, 7 * u));
    p.drawRect(QRectF(6.5 * u, 3.5 * u, 5.5 * u, 1.5 * u));
}

void PaintListFile(QPainter& p, qreal u) {
    PaintSheet(p, u);
    p.setBrush(kBlue);
    for (int line = 0; line < 4; ++line) {
        // Four rows 2.6 units apart, from y 4.5 down to 12.3.
        const qreal y = (4.5 + line * 2.6) * u;
        p.drawEllipse(QRectF(4 * u, y, 1.5 * u, 1.5 * u));
        p.drawRect(QRectF(6.5 * u, y + 0.25 * u, 5 * u, 1 * u));
    }
}

template <class Paint> QImage PaintImage(int size, Paint paint) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Example: size 48 gives u = 3, so the glyph's disc spans pixels 1.5 to 46.5.
    paint(p, size / 16.0);
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
    QFile old(path);
    // A file that already holds the same bytes counts as written and is left untouched.
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    // Parent folders such as 48x48/apps are created first.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && WriteFileAtomically(path, bytes);
}

} // namespace

QImage PaintPlayerGlyph(PlayerGlyph glyph, int size) {
    return PaintImage(size, [glyph](QPainter& p, qreal u) { PaintGlyph(p, glyph, u); });
}

QIcon PlayerGlyphIcon(PlayerGlyph glyph) {
    QIcon icon;
    // Up to 128 so that a panel at twice the scale still gets drawn pixels, not enlarged ones.
    for (int size : {16, 22, 24, 32, 44, 48, 64, 96, 128})
        icon.addPixmap(QPixmap::fromImage(PaintPlayerGlyph(glyph, size)));
    return icon;
}

QImage PaintDesktopIcon(const QString& iconName, int size) {
    if (iconName == QLatin1String(kAudioFileIconName))
        return PaintImage(size, PaintAudioFile);
    if (iconName == QLatin1String(kListFileIconName))
        return PaintImage(size, PaintListFile);
    // Any name not matched above, including the program icon's, gets the Playing glyph.
    return PaintPlayerGlyph(PlayerGlyph::Playing, size);
}

QString UserIconThemeFolder() {
    return XdgDataHome() + QStringLiteral("/icons/hicolor");
}

bool InstallDesktopIcons(const QString& themeFolder) {
    const QString theme = (themeFolder.isEmpty() ? UserIconThemeFolder() : themeFolder) + u'/';
    const struct {
        QString name;
        QString context;
    } icons[] = {{QLatin1String(kProgramIconName), QStringLiteral("apps")},
                 {QLatin1String(kAudioFileIconName), QStringLiteral("mimetypes")},
                 {QLatin1String(kListFileIconName), QStringLiteral("mimetypes")}};
    bool ok = true;
    for (const auto& icon : icons) {
        for (int size : kDesktopIconSizes) {
            const QString path = theme + QStringLiteral("%1x%1/").arg(size) + icon.context + u'/' +
                                 icon.name + QStringLiteral(".png");
            // ok stays on the right of the &&, so one failed write does not skip the remaining
            // files.
            ok = WriteIfChanged(path, Png(PaintDesktopIcon(icon.name, size))) && ok;
        }
    }
    return ok;
}
