#pragma once

#include <QString>

// The value of key in section of an ini text, or a null string when absent. Windows ini rules:
// names match in any letter case, the first match wins, blanks around names and values are ignored.
QString SkinIniValue(const QString& iniText, const QString& section, const QString& key);
