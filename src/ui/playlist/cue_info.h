#pragma once

#include "playlist/track_data.h"

#include <QDialog>
#include <functional>

class QLineEdit;

// Artist and title of a CUE track's name: the parts before and after its first "-"; a name
// without "-" is all title.
struct TCueNameParts {
    QString Artist;
    QString Title;
};
TCueNameParts SplitCueName(const QString& origName);

// Opens the tag library's dialog for a file; handed in by the player, which owns the binding.
using TShowTagDialog = std::function<void(const QString& fileName)>;

// "CUE tag": what is known about a track of a single-file CUE sheet. Frees itself when closed.
class TCUE_Info : public QDialog {
    Q_OBJECT
public:
    TCUE_Info(QWidget* owner, const TTrackData& track, TShowTagDialog showTagDialog);

    QLineEdit* FileBox() const { return FFile; }
    QLineEdit* ArtistBox() const { return FArtist; }
    QLineEdit* TitleBox() const { return FTitle; }
    QLineEdit* ReadFromBox() const { return FReadFrom; }

private:
    QLineEdit* FFile;
    QLineEdit* FArtist;
    QLineEdit* FTitle;
    QLineEdit* FReadFrom;
    TShowTagDialog FShowTagDialog;
};
