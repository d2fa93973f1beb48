#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Appends to list the full path of every entry under folder whose extension is listed in masks
// ("*.mp3;*.ogg;", compared without regard to case). Entries of each folder come in natural name
// order (see NaturalCompare), hidden ones included; a subfolder is searched right after its own entry, and a
// folder whose name has a matching extension is both listed and searched. yield (may be empty) runs after
// each entry so the caller can let its event loop run. A folder reached twice through links is searched once.
void FindFiles(const QString& folder, const QString& masks, QStringList& list,
               const std::function<void()>& yield = {});

// The target stored in a Windows shell link (.lnk) or in a freedesktop Type=Link entry (file:// URLs
// become paths). Empty when the file does not exist or is not a shortcut.
QString ResolveShortcut(const QString& path);

// True for a link (a stream or web address: any text with "://" inside), false for a file path.
bool IsLink(const QString& path);
// For a link: the part after its last "/" or ":"; otherwise the file-name part.
QString ExtractDisplayName(const QString& path);
// ExtractDisplayName without its extension.
QString ExtractBaseName(const QString& path);
// Every character a file name may not hold (\ / : ? * " < > | and line breaks) replaced by a blank.
QString SafeFileName(const QString& text);
// The text cut to at most n UTF-16 code units; a surrogate pair is never split.
QString TruncateText(const QString& text, int n);
// folder + name, or folder + name + "(k)" with the first k > n for which the path + ext is free.
// The result carries no extension.
QString UniqueFileName(const QString& folder, const QString& name, const QString& ext, int n = 0);
// number padded with leading zeros (at most six) to the digit count of total, then "_":
// (3, 12) -> "03_", (7, 9) -> "7_".
QString NumberPrefix(long long number, long long total);
