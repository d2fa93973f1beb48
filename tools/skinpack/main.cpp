// Packs a skin source folder (images, font texts, places.ini) into a .vnsk package.
#include "core/atomic_file.h"
#include "skin/skin_pack.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so exactly two user arguments are required:
    // the source folder and the output path.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: vornel-skinpack DIR OUT.vnsk\n";
        return 1;
    }
    QByteArray package;
    QString error;
    if (!PackSkinFolder(args[1], package, &error)) {
        QTextStream(stderr) << "vornel-skinpack: " << error << "\n";
        return 1;
    }
    // The whole package is built in memory first, so a failed pack never opens the output.
    if (!WriteFileAtomically(args[2], package)) {
        QTextStream(stderr) << "vornel-skinpack: cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
