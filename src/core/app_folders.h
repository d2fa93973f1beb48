#pragma once

#include <QString>

// The player's folders. Every result is a full path; folders end with "/" unless noted.
// The user's folders live under AppFolder; the program folder is read-only.

// $VORNEL_HOME/ when set, else $XDG_CONFIG_HOME/vornel/ (~/.config/vornel/). Created when missing,
// so that the first save of a fresh user has somewhere to go.
QString AppFolder();
// The folder of the running executable, its real location (a /usr/bin/vornel link leads to the
// program folder it points into), so that modules and bundled files are found wherever it is installed.
QString ProgramFolder();
// Brings the bundled skins (ProgramFolder + "Skins/") into the user's skins folder: a missing one is
// copied, and a copy the player made earlier is replaced when the installed skin changed (a package
// upgrade). A user's own skin of the same name, or a copy the user changed, is left alone. The copies
// made are recorded in userFolder/".bundled" (name and content hash, one a line).
void SyncBundledSkins(const QString& bundledFolder, const QString& userFolder);
// AppFolder + "Skins/", "Skins/Icons/", "EQStyles/", "Cache/", "PlayLists/": one level is created
// when missing, a failure to create it is ignored.
QString SkinsFolder();
QString SkinIconsFolder();
QString EQStylesFolder();
QString CacheFolder();
QString PlayListsFolder();
// ProgramFolder + "Modules/"; never created.
QString ModulesFolder();
// The user's music folder (xdg-user-dir MUSIC, else ~/Music) + "/VK Music", without a trailing "/";
// created when missing.
QString VKMusicFolder();
// The system's temporary folder.
QString TempFolder();
// AppFolder + "vornel.ini".
QString SettingsFilePath();
