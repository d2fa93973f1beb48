#pragma once

#include "playlist/list_opener.h"

#include <QDialog>

class QRadioButton;

// "Открытие списка": asks "Что сделать ?" with "Добавить к текущему" and "Создать новый"; preset to
// "Создать новый" on every show; only "OK" closes it. Ask() gives locCancel when the program
// rejected the dialog instead.
class TList_Open : public QDialog {
    Q_OBJECT
public:
    explicit TList_Open(QWidget* parent = nullptr);

    TListOpenChoice Ask();
    TListOpenChoice Choice() const;

    QRadioButton* AppendButton() const { return FAppend; }
    QRadioButton* NewButton() const { return FNew; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* FAppend;
    QRadioButton* FNew;
    bool FClosing = false;
};
