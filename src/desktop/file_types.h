#pragma once

#include <QString>
#include <QStringList>

// The 25 file types the player offers to open: 22 audio types, then the 3 list types.
struct PlayerFileType {
    QString ext;
    bool isList;
};
const QList<PlayerFileType>& PlayerFileTypes();
QString FileTypeName(const PlayerFileType& type);
QString FileTypeIcon(const PlayerFileType& type);

// True only when every type is registered to this program.
bool AllFileTypesRegistered();
void RegisterAllFileTypes();
