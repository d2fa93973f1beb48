#pragma once

#include "desktop/desktop_integration.h"

#include <QString>
#include <QStringList>

// The 25 file types the player offers to open: 22 audio types, then the 3 list types.
struct PlayerFileType {
    QString ext;
    bool isList;
};
const QList<PlayerFileType>& PlayerFileTypes();
QString FileTypeName(const PlayerFileType& type);
// The icon-theme name of the type's icon ("vornel-audio-file", "vornel-list").
QString FileTypeIcon(const PlayerFileType& type);
// The 25 types as the desktop integration registers them, in the same order.
QList<FileTypeRegistration> PlayerFileTypeRegistrations();
// The MIME types of those 25 types, each once, in the same order: what the desktop entry and MPRIS
// announce.
QStringList PlayerMimeTypes();

// True only when every type is registered to this program.
bool AllFileTypesRegistered();
// Every way of registering goes through here: the icons the entry and the MIME types name are
// installed first (into the user's theme; an installed package brings its own), then the types.
bool RegisterPlayerFileTypes(const QList<FileTypeRegistration>& types);
bool RegisterAllFileTypes();
