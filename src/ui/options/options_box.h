#pragma once

#include "ui/options/option_binder.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>

class AppearancePage;
class ExplorerPage;
class FileTypeChoices;
class OptionsModel;
class QTabWidget;
class SystemPage;
class VkOptionsLogin;
class VkPage;

// "Настройки": every option on five pages, each control acting at once through the options model.
// The window holds no setting logic; closing it asks for the options to be saved.
class TOptions_BOX : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // Message boxes titled "Vornel beta" owned by this window; tests replace it.
        std::function<void(QMessageBox::Icon icon, const QString& text)> message;
        // The folder picker; the chosen folder or empty when cancelled.
        std::function<QString(const QString& current)> browseFolder;
        // Files of the current list, for the code-page preview.
        std::function<QStringList()> listPaths;
    };

    TOptions_BOX(OptionsModel& model, FileTypeChoices& fileTypes, Hooks hooks = {},
                 QWidget* parent = nullptr);
    ~TOptions_BOX() override;

    void SetDeviceNames(const QStringList& names);
    void SetSkinName(const QString& name);
    void SetVkLogin(VkOptionsLogin* login);
    // Brings the window up centred on the screen, its values and marks read afresh.
    void ShowOptions();
    void ShowMessage(QMessageBox::Icon icon, const QString& text);

    QTabWidget* Pages() const { return pages_; }
    VkPage* Vk() const { return vkPage_; }

signals:
    void SkinBrowseRequested();
    void ResetRequested();
    // The window was closed ("OK" or its close box): the options are to be saved.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    OptionsModel& model_;
    Hooks hooks_;
    OptionBinder binder_;
    QTabWidget* pages_;
    SystemPage* systemPage_;
    ExplorerPage* explorerPage_;
    AppearancePage* appearancePage_;
    VkPage* vkPage_;
};
