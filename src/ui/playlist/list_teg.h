#pragma once

#include "playlist/track_data.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

enum TopenParam { LTG_Read, LTG_Write };

// The list header editor "Тег списка ": the caller fills the public fields, calls ShowModal and
// reads them back only after QDialog::Accepted ("Сохранить"); "Отмена" copies nothing.
class TList_TEG : public QDialog {
    Q_OBJECT
public:
    explicit TList_TEG(QWidget* parent = nullptr);

    TopenParam OpenParams = LTG_Write;
    TvnPlayList List_Header;
    QString FileName;

    int ShowModal();

    // The boxes, for callers that drive the editor without a user (and for tests).
    QLineEdit* FileNameEdit() const { return FFileName; }
    QLineEdit* NameEdit() const { return FName; }
    QLineEdit* ArtistEdit() const { return FArtist; }
    QLineEdit* AlbumEdit() const { return FAlbum; }
    QLineEdit* LabelEdit() const { return FLabel; }
    QLineEdit* YearEdit() const { return FYear; }
    QComboBox* GenreBox() const { return FGenre; }
    QLabel* CountLabel() const { return FCount; }

private:
    void FillFromFields();
    void SaveClick();

    QLineEdit* FFileName;
    QLineEdit* FName;
    QLineEdit* FArtist;
    QLineEdit* FAlbum;
    QLineEdit* FLabel;
    QLineEdit* FYear;
    QComboBox* FGenre;
    QLabel* FCount;
};
