#pragma once

#include <QImage>
#include <QString>

// The program's icon and the two file-type icons, painted here and installed into the user's
// hicolor icon theme ($XDG_DATA_HOME/icons/hicolor/<n>x<n>/{apps,mimetypes}/<name>.png) so that the
// desktop entry and our mime types can name them.
inline constexpr char kAudioFileIconName[] = "vornel-audio-file";
inline constexpr char kListFileIconName[] = "vornel-list";

QImage PaintDesktopIcon(const QString& iconName, int size);
// Writes each icon at each usual size, skipping files that already hold the same picture. False
// when a file could not be written (what was written stays; the next call completes it).
bool InstallDesktopIcons();
