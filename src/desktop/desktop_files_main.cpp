// Writes the desktop files an installed package carries into the share folder given:
// applications/vornel.desktop, mime/packages/vornel.xml and icons/hicolor/<n>x<n>/....
// They come from the code that registers file types for a user, so both always agree.
#include "core/atomic_file.h"
#include "desktop/desktop_icons.h"
#include "desktop/desktop_integration.h"
#include "desktop/file_types.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vornel_desktop_files SHARE_FOLDER\n");
        return 1;
    }
    const QString share = QDir(args[1]).absolutePath();
    QList<FileTypeRegistration> types = PlayerFileTypeRegistrations();
    // Skin packages are only given a type and an icon: the player does not open them from a file manager.
    types.append({QStringLiteral("vnsk"), QLatin1String(kSkinFileTypeName), QLatin1String(kProgramIconName)});
    const bool ok =
        QDir().mkpath(share + QStringLiteral("/applications")) &&
        QDir().mkpath(share + QStringLiteral("/mime/packages")) &&
        // The package's entry starts the program through PATH: /usr/bin/vornel.
        WriteFileAtomically(share + QStringLiteral("/applications/vornel.desktop"),
                            DesktopEntryText(QStringLiteral("vornel"), PlayerMimeTypes())) &&
        WriteFileAtomically(share + QStringLiteral("/mime/packages/vornel.xml"), OwnMimePackage(types)) &&
        InstallDesktopIcons(share + QStringLiteral("/icons/hicolor"));
    if (!ok) {
        std::fprintf(stderr, "vornel_desktop_files: cannot write into %s\n", qPrintable(share));
        return 1;
    }
    return 0;
}
