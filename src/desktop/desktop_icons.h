#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The player's pictures on the desktop: the program's icon, the two file-type icons and the tray's
// three status glyphs, all painted here from one shape so that the menu entry, the file manager and
// the notification area show the same player.
inline constexpr char kAudioFileIconName[] = "vornel-audio-file";
inline constexpr char kListFileIconName[] = "vornel-list";
// The sizes an icon theme is given, in pixels.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

enum class PlayerGlyph { Stopped, Playing, Paused };
// The round player sign with a stop square, a play triangle or pause bars. The program's icon is
// the Playing glyph.
QImage PaintPlayerGlyph(PlayerGlyph glyph, int size);
// The same glyph at the tray's usual sizes.
QIcon PlayerGlyphIcon(PlayerGlyph glyph);
// "vornel", kAudioFileIconName or kListFileIconName; any other name paints the program's icon.
QImage PaintDesktopIcon(const QString& iconName, int size);

// Writes each icon at each size into themeFolder/<n>x<n>/{apps,mimetypes}/<name>.png (themeFolder is
// a hicolor theme folder, by default the user's $XDG_DATA_HOME/icons/hicolor), skipping files that
// already hold the same picture. False when a file could not be written (what was written stays;
// the next call completes it).
bool InstallDesktopIcons(const QString& themeFolder = {});
QString UserIconThemeFolder();
