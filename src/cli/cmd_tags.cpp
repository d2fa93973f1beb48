#include "cli/commands.h"

// Replaced by the module's own commands when it lands.
int CmdTags(const QStringList&) { return CliFail(QStringLiteral("this command is not built yet")); }
int CmdTagsSet(const QStringList&) { return CliFail(QStringLiteral("this command is not built yet")); }
