#pragma once

#include <QDialog>

// "О программе": what the program is, and the keyboard commands in "HotKeys.txt".
class TAbout_DLG : public QDialog {
    Q_OBJECT
public:
    // hotKeysPath: the text beside the program, opened with the desktop's default handler.
    explicit TAbout_DLG(QString hotKeysPath, QWidget* parent = nullptr);
    const QString& HotKeysPath() const { return hotKeysPath_; }

private:
    QString hotKeysPath_;
};
