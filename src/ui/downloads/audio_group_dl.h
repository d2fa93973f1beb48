#pragma once

#include "vk/download_group.h"
#include "vk/download_names.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Скачать группу файлов ": which tracks of a list, named how, into which folder.
class TDL_AudioGroup : public QDialog {
    Q_OBJECT
public:
    // count: the tracks in the list; listName: its header's name; folder: the download folder setting.
    TDL_AudioGroup(int count, const QString& listName, const QString& folder, QWidget* parent = nullptr);

    // What "Начать загрузку" settled; valid after the dialog was accepted.
    TGroupRange Range() const { return range_; }
    // The target folder (created), ending with "/".
    QString TargetFolder() const { return targetFolder_; }
    TGroupNaming Naming() const;
    bool Numbered() const;

    // The fields, for tests and screenshots.
    QLineEdit* FolderEdit() const { return folderEdit_; }
    QLineEdit* FromEdit() const { return fromEdit_; }
    QLineEdit* ToEdit() const { return toEdit_; }
    // Why "Начать загрузку" was refused ("Ошибка: ..."); empty while nothing was.
    QString Refusal() const;
    // Refuses (and stays open) a folder that takes no files or a "С" past "По"; else makes the
    // target folder and accepts.
    void StartClick();

private:
    int count_;
    QString listName_;
    QString startFolder_;
    TGroupRange range_;
    QString targetFolder_;
    QLineEdit* folderEdit_ = nullptr;
    QLineEdit* fromEdit_ = nullptr;
    QLineEdit* toEdit_ = nullptr;
    QButtonGroup* naming_ = nullptr;
    QCheckBox* numbered_ = nullptr;
    QLabel* refusal_ = nullptr;
};
