#include "cli/commands.h"

// Replaced by the module's own commands when it lands.
int CmdSkinInfo(const QStringList&) { return CliFail(QStringLiteral("this command is not built yet")); }
int CmdSkinPack(const QStringList&) { return CliFail(QStringLiteral("this command is not built yet")); }
