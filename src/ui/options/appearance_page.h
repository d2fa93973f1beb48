#pragma once

#include <QWidget>

class OptionBinder;
class QLabel;

// "Внешний вид": auto-minimising, the windows' opacity, the skin, the running string and hints.
class AppearancePage : public QWidget {
    Q_OBJECT
public:
    AppearancePage(OptionBinder& binder, QWidget* parent = nullptr);
    void SetSkinName(const QString& name);

signals:
    void SkinBrowseRequested();

private:
    QLabel* skinName_;
};
