#pragma once

#include "desktop/file_type_choices.h"
#include "ui/options/vk_options_login.h"

#include <QMessageBox>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class OptionsModel;
class PlayerTray;
class TNetvoraBinding;
class TOptions_BOX;
class TPlay_List;
class TSkinList;
class TVkSignIn;

// The options window in the player: the entries that open it, what its buttons ask of the player,
// the options save when it closes, the effects that live on the desktop (autostart), and the
// start-up question about file types, which shares the window's file-type code.
class OptionsWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        OptionsModel& options;
        PlayerTray& tray;
        TPlay_List& playList;
        TSkinList& skinChooser;
        // "Сбросить": the settings reset with the windows as they stand.
        std::function<void()> reset;
        // The window's message boxes; tests record them instead.
        std::function<void(QMessageBox::Icon icon, const QString& text)> message = {};
    };

    explicit OptionsWiring(Parts parts);
    ~OptionsWiring() override;

    TOptions_BOX& Window();
    // The output devices, asked for when the window is made: listing them wakes the sound system,
    // which a start need not wait for.
    void SetDeviceSource(std::function<QStringList()> source);
    void SetSkinName(const QString& name);
    FileTypeChoices& FileTypes() { return fileTypes_; }

    // Netvora is bound: the VK page can sign in.
    void ModulesLoaded(TVkSignIn& signIn, const TNetvoraBinding& netvora, VkOptionsLogin::Hooks hooks);
    // "Некоторые файлы не ассоциированы ..." when a type is not ours and the check is on; "Yes"
    // registers them all as "Задействовать все" does, "No" switches the check off.
    void AskAboutFileTypes();
    // Writes the Options section; false when the file could not be written.
    bool SaveOptions();
    // The same while the options window is open (its changes are otherwise written as it closes);
    // true with nothing to do when it is not.
    bool SaveOptionsIfOpen();
    // VK no longer takes this run's sign-in: the VK page shows the signed-out state, and the window
    // opens on it so that the user can sign in again.
    void SignInRefused();

private:
    void CreateWindow();
    void ApplyAutorun(bool on);

    Parts parts_;
    FileTypeChoices fileTypes_;
    std::unique_ptr<TOptions_BOX> window_;
    std::unique_ptr<VkOptionsLogin> vkLogin_;
    std::function<QStringList()> deviceSource_;
    QString skinName_;
};
