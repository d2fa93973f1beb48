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

// True only when every type is registered to this program.
bool AllFileTypesRegistered();
void RegisterAllFileTypes();
