#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

// The skin chooser ("Выбор скина"): lists the packages of the skins folder each time it is shown;
// "Применить" asks for the selected one to be loaded, "OK" does the same and closes.
class TSkinList : public QWidget {
    Q_OBJECT
public:
    explicit TSkinList(QWidget* parent = nullptr);

    // The folder to scan; SkinsFolder() unless set.
    void SetSkinsFolder(const QString& folder);
    // Rescans the folder: the list shows each package's base name.
    void UpdataSkinList();
    const QStringList& SkinPaths() const { return FPaths; }
    QListWidget* List() const { return FList; }
    void ApplySelected();  // "Применить"
    void AcceptSelected(); // "OK"

signals:
    // index into SkinPaths(); the options window loads it (LoadSkinByNum).
    void skinChosen(int index, const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString FFolder;
    QStringList FPaths;
    QListWidget* FList;
};
