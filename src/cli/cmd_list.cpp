#include "cli/commands.h"

// Replaced by the module's own commands when it lands.
int CmdListInfo(const QStringList&) { return CliFail(QStringLiteral("this command is not built yet")); }
int CmdListConvert(const QStringList&) { return CliFail(QStringLiteral("this command is not built yet")); }
