#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Добавить URL ссылку": one link box and "Добавить", which stays disabled until the box holds an
// http or https link. The accepted link comes out through LinkAdded; the dialog then closes.
class TNet_OpenDLG : public QDialog {
    Q_OBJECT
public:
    explicit TNet_OpenDLG(QWidget* parent = nullptr);

    QLineEdit* LinkBox() const { return FLink; }
    QPushButton* AddButton() const { return FAdd; }

signals:
    void LinkAdded(const QString& link);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* FLink;
    QPushButton* FAdd;
};
