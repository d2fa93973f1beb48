// Paints a built-in skin into a source folder that the skin packer turns into a .vnsk package.
#include "skin_art.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("default") && args[1] != QLatin1String("dark"))) {
        QTextStream(stderr) << "usage: vornel-skinpaint default|dark OUTDIR\n";
        return 1;
    }
    const TSkinPalette palette = args[1] == QLatin1String("default") ? DefaultPalette() : DarkPalette();
    QString error;
    if (!PaintSkin(palette, args[2], &error)) {
        QTextStream(stderr) << "vornel-skinpaint: " << error << "\n";
        return 1;
    }
    return 0;
}
