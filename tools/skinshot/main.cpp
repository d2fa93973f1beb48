// Lays out the windows of the built-in skins with the skin controls and writes screenshots:
//   vornel-skinshot SKIN.vnsk OUT_PREFIX [--double]
// at the screen ratio the process runs at (QT_SCALE_FACTOR), in the double size when asked.
#include "demo_windows.h"
#include "skin/skin_loader.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTextStream>

namespace {

// The windows on a calm desktop-like backdrop, as a user would see them side by side.
QImage Sheet(const QList<QPair<QImage, QPoint>>& items, QSize size, QColor top, QColor bottom) {
    QImage sheet(size, QImage::Format_ARGB32);
    QPainter p(&sheet);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(sheet.rect(), gradient);
    for (const auto& [image, at] : items)
        p.drawImage(at, image);
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // app.arguments() holds the program name at index 0. So the flag is honoured only as the
    // fourth entry, and any other four-argument call fails the usage check below.
    const bool doubleSize = args.size() == 4 && args[3] == QLatin1String("--double");
    if (args.size() != 3 && !doubleSize) {
        QTextStream(stderr) << "usage: vornel-skinshot SKIN.vnsk OUT_PREFIX [--double]\n";
        return 1;
    }
    TSkin skin;
    QFile file(args[1]);
    QString error;
    // The || short-circuits, so DecodeSkin runs only on a file that opened.
    if (!file.open(QIODevice::ReadOnly) || !DecodeSkin(file.readAll(), skin, &error)) {
        QTextStream(stderr) << "vornel-skinshot: cannot load " << args[1] << " " << error << "\n";
        return 1;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to a ratio of 1 when there is no primary screen; --double sets the zoom to 2.
    const TSkinScale scale{screen ? screen->devicePixelRatio() : 1.0, doubleSize ? 2 : 1};
    const QImage normal = GrabMainWindow(skin, false, scale);
    const QImage mini = GrabMainWindow(skin, true, scale);
    const QImage eq = GrabEqualizer(skin, scale);
    // This first playlist is grabbed at the size of its background image, while the second uses a
    // fixed 460x330.
    const QImage list = GrabPlaylist(skin, skin.Image(spListBack).size(), scale);
    const QImage wide = GrabPlaylist(skin, QSize(460, 330), scale);
    const QImage hint = GrabHint(skin, QStringLiteral("Следующий"), scale);
    const QString prefix = args[2];
    // Samples one pixel of the main background; lightness under 128 picks the dark backdrop
    // colours.
    const bool dark = skin.Image(spMainBack).pixelColor(40, 60).lightness() < 128;
    const QColor top = dark ? QColor(0x3B, 0x45, 0x5C) : QColor(0x9F, 0xB8, 0xD8);
    const QColor bottom = dark ? QColor(0x1E, 0x23, 0x30) : QColor(0xD9, 0xE2, 0xEE);
    // The margin is 16 scaled by ArtFactor, e.g. a factor of 2 gives 32.
    const int m = qRound(16 * scale.ArtFactor());
    // Normal, hint, mini and equalizer stack in the left column, and the playlist sits 16 to its
    // right. The sheet width counts the equalizer as that column's width, and its height follows
    // the playlist.
    const QImage player = Sheet({{normal, {m, m}},
                                 {hint, {m + qRound(110 * scale.ArtFactor()), m + normal.height() + 4}},
                                 {mini, {m, m + normal.height() + 40}},
                                 {eq, {m, m + normal.height() + 40 + mini.height() + 16}},
                                 {list, {m + eq.width() + 16, m}}},
                                QSize(m * 3 + eq.width() + list.width(), m * 2 + list.height()), top, bottom);
    const QImage resized = Sheet({{wide, {m, m}}}, wide.size() + QSize(2 * m, 2 * m), top, bottom);
    // Saving stops at the first failure, so later files are not written.
    if (!player.save(prefix + QStringLiteral("-windows.png")) ||
        !resized.save(prefix + QStringLiteral("-playlist-wide.png")) ||
        !normal.save(prefix + QStringLiteral("-main.png")) ||
        !mini.save(prefix + QStringLiteral("-mini.png"))) {
        QTextStream(stderr) << "vornel-skinshot: cannot write " << prefix << "-*.png\n";
        return 1;
    }
    return 0;
}
