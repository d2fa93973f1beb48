#pragma once

#include "core/product_name.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// File-type registration and autorun on the freedesktop files of the user
// ($XDG_DATA_HOME, $XDG_CONFIG_HOME):
//  - the desktop entry applications/vornel.desktop names the program and every mime type it opens;
//  - mime/packages/vornel.xml defines the mime types the system does not know (the .vnpl list);
//  - mimeapps.list [Default Applications] makes vornel.desktop the default per mime type.
// A file type counts as registered when the default for its extension's mime type is our entry.

inline constexpr char kAudioFileTypeName[] = VORNEL_PRODUCT_NAME " File";
inline constexpr char kListFileTypeName[] = VORNEL_PRODUCT_NAME " List";
inline constexpr char kAutorunName[] = VORNEL_PRODUCT_NAME;
inline constexpr char kSkinFileTypeName[] = VORNEL_PRODUCT_NAME " Skin";
// The program's icon in the icon theme; the desktop entry names it.
inline constexpr char kProgramIconName[] = "vornel";

// Makes the program the default for ext ("mp3", any case). typeName is the description given to a
// mime type we define ourselves and iconName (an icon-theme name, may be empty) its icon; an empty
// programPath means the running program. The desktop databases are refreshed when their tools exist.
bool RegisterFileType(const QString& ext, const QString& typeName, const QString& iconName,
                      const QString& programPath = {});
// Removes our entry from the defaults of ext's mime type only when it is the default there;
// another program's default stays.
bool UnregisterFileType(const QString& ext, const QString& typeName);

// The same for many types at once: every file is written first, then each database is refreshed
// once. False when a file could not be written (an invalid extension changes nothing).
struct FileTypeRegistration {
    QString ext;
    QString typeName;
    QString iconName;
};
bool RegisterFileTypes(const QList<FileTypeRegistration>& types, const QString& programPath = {});
bool UnregisterFileTypes(const QList<FileTypeRegistration>& types);
bool IsFileTypeRegistered(const QString& ext, const QString& typeName);

// The mime type that stands for ext: the system's when it knows the extension, else ours.
QString MimeTypeForExtension(const QString& ext, const QString& typeName);

// The desktop entry naming the program that exec (an Exec value, without its field codes) starts
// and the mime types it opens; the same text for the user's entry and for an installed package.
QByteArray DesktopEntryText(const QString& exec, QStringList mimeTypes);
// A shared-mime-info package defining the mime types among types that are ours (the system knows
// none of them).
QByteArray OwnMimePackage(const QList<FileTypeRegistration>& types);
// The package's entry (applications/vornel.desktop in $XDG_DATA_DIRS) when it starts the running
// program, that is, when the player is installed system-wide; else empty. Registering then makes
// the user's defaults name that entry and writes no entry of its own.
QString InstalledDesktopEntry();

// $XDG_CONFIG_HOME/autostart/vornel.desktop named valueName, starting command (a program path).
bool AddAutorun(const QString& valueName, const QString& command);
// True when that entry exists, is enabled, and its program contains the file-name part of programPath.
bool IsAutorun(const QString& valueName, const QString& programPath);
bool RemoveAutorun(const QString& valueName);

// One argument of a desktop entry's Exec key, quoted and escaped per the freedesktop
// Desktop Entry standard, and the program (first argument) read back from such a key.
QString DesktopExecArgument(const QString& argument);
QString DesktopExecProgram(const QString& exec);
