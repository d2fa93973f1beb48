#pragma once

#include <QWidget>

#include <functional>

class FileTypeChoices;
class OptionBinder;
class QListWidget;
class QListWidgetItem;

// "Проводник": the file types registered to the player, and the two start-up switches.
class ExplorerPage : public QWidget {
    Q_OBJECT
public:
    ExplorerPage(OptionBinder& binder, FileTypeChoices& choices, QWidget* parent = nullptr);

    // Marks each entry as the desktop holds it.
    void ReadMarks();
    // Where a failed registration is reported.
    void SetMessage(std::function<void(const QString&)> message) { message_ = std::move(message); }

private:
    void ShowMarks();
    void ItemChanged(QListWidgetItem* item);
    void SetAll(bool on);

    FileTypeChoices& choices_;
    QListWidget* list_;
    std::function<void(const QString&)> message_;
};
