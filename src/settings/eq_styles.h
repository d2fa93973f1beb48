#pragma once

#include "settings/player_settings.h"

#include <QString>
#include <QStringList>

// The equalizer styles: "<name>.eqs" files in the styles folder, each an Eq_Pos section with the
// ten slider positions. The list keeps the full paths in the order found or added.
class EqStyleList {
public:
    explicit EqStyleList(QString folder) : folder_(std::move(folder)) {}

    // Lists every "*.eqs" of the folder.
    void Scan();
    const QStringList& Paths() const { return paths_; }
    int Count() const { return paths_.size(); }
    // The menu caption of a style: its file name without extension.
    QString Caption(int index) const;

    // The positions of a style file; a missing or unreadable file gives the flat style.
    static EqPositions Read(const QString& path);
    static EqPositions Flat();

    // Saves the positions under a file-safe, unused name derived from name and appends the style.
    // Returns the new path, or empty when the name is blank or the file could not be written.
    QString Save(const QString& name, const EqPositions& positions);
    // Deletes the style file and forgets it; false for a bad index.
    bool Remove(int index);

private:
    QString folder_;
    QStringList paths_;
};
