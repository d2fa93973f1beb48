/*
 * Holds the fixed list of extensions the player offers and derives from it the registrations, the
 * mime types without duplicates and the all-registered check. A type's name and icon depend only
 * on whether it is a list type. The name steers MimeTypeForExtension toward an application/ or
 * audio/ type of our own for extensions the system does not know.
 */
#include "desktop/file_types.h"

#include "core/app_folders.h"
#include "core/product_name.h"
#include "desktop/desktop_icons.h"
#include "desktop/desktop_integration.h"

const QList<PlayerFileType>& PlayerFileTypes() {
    // Built once, on the first call. Extensions keep their listed case; MimeTypeForExtension
    // lowercases them.
    static const QList<PlayerFileType> types = [] {
        QList<PlayerFileType> list;
        for (const char* ext :
             {"mp1", "mp2", "mp3", "ogg",  "aiff", "wma", "MO3", "IT",  "XM",   "S3M",  "MTM",
              "MOD", "UMX", "MID", "MIDI", "RMI",  "KAR", "wav", "ape", "flac", "alac", "cda"})
            list.append({QString::fromLatin1(ext), false});
        for (const char* ext : {"vnpl", "cue", "m3u"})
            list.append({QString::fromLatin1(ext), true});
        return list;
    }();
    return types;
}

QString FileTypeName(const PlayerFileType& type) {
    return type.isList ? QStringLiteral(VORNEL_PRODUCT_NAME " List")
                       : QStringLiteral(VORNEL_PRODUCT_NAME " File");
}

QString FileTypeIcon(const PlayerFileType& type) {
    return QLatin1String(type.isList ? kListFileIconName : kAudioFileIconName);
}

QList<FileTypeRegistration> PlayerFileTypeRegistrations() {
    QList<FileTypeRegistration> registrations;
    for (const PlayerFileType& type : PlayerFileTypes())
        registrations.append({type.ext, FileTypeName(type), FileTypeIcon(type)});
    return registrations;
}

QStringList PlayerMimeTypes() {
    QStringList mimeTypes;
    for (const PlayerFileType& type : PlayerFileTypes()) {
        // Extensions that share a mime type contribute it once, at the position of the first of
        // them.
        const QString mimeType = MimeTypeForExtension(type.ext, FileTypeName(type));
        if (!mimeTypes.contains(mimeType))
            mimeTypes.append(mimeType);
    }
    return mimeTypes;
}

bool AllFileTypesRegistered() {
    for (const PlayerFileType& type : PlayerFileTypes())
        if (!IsFileTypeRegistered(type.ext, FileTypeName(type)))
            return false;
    return true;
}

bool RegisterPlayerFileTypes(const QList<FileTypeRegistration>& types) {
    // Icons are installed before registering, and registration still runs when that install fails,
    // with a false result. With an installed system entry, no icons are installed here.
    const bool icons = !InstalledDesktopEntry().isEmpty() || InstallDesktopIcons();
    return RegisterFileTypes(types) && icons;
}

bool RegisterAllFileTypes() {
    return RegisterPlayerFileTypes(PlayerFileTypeRegistrations());
}
