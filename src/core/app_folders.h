#pragma once

#include <QString>

// The player's folders. Every result is a full path; folders end with "/" unless noted.
// The user's folders live under AppFolder; the program folder is read-only.

// $VORNEL_HOME/ when set, else $XDG_CONFIG_HOME/vornel/ (~/.config/vornel/). Created when missing,
// so that the first save of a fresh user has somewhere to go.
QString AppFolder();
// The folder of the running executable.
QString ProgramFolder();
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
