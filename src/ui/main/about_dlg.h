#pragma once

#include <QDialog>

class QLabel;

// "О программе": what the program is, a link to the service whose music it plays, and the keyboard
// commands in "HotKeys.txt".
class TAbout_DLG : public QDialog {
    Q_OBJECT
public:
    // hotKeysPath: the text beside the program, opened with the desktop's default handler.
    explicit TAbout_DLG(QString hotKeysPath, QWidget* parent = nullptr);
    const QString& HotKeysPath() const { return hotKeysPath_; }

private:
    // A label that opens its own caption with the desktop's default handler when clicked.
    QLabel* MakeLinkLabel(const QString& caption);

    QString hotKeysPath_;
};
