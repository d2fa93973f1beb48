#pragma once

#include <QMessageBox>
#include <QWidget>

#include <functional>

class OptionBinder;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VkOptionsLogin;

// "Модуль VK": the interaction switch, sign-in, what the player does with VK, the download folder.
class VkPage : public QWidget {
    Q_OBJECT
public:
    using MessageFn = std::function<void(QMessageBox::Icon icon, const QString& text)>;
    using BrowseFn = std::function<QString(const QString& current)>;

    VkPage(OptionBinder& binder, MessageFn message, BrowseFn browse, QWidget* parent = nullptr);

    // The component's side; until it is set (modules not loaded) "Вход" stays disabled.
    void SetLogin(VkOptionsLogin* login);
    // "Вход" as the user presses it.
    void SignIn();
    void ShowState();

private:
    void InteractionToggled(bool on);
    void BrowseDownloadFolder();
    void SignInFinished(int result);

    OptionBinder& binder_;
    MessageFn message_;
    BrowseFn browse_;
    VkOptionsLogin* login_ = nullptr;
    QLineEdit* loginEdit_;
    QLineEdit* passwordEdit_;
    QPushButton* signIn_;
    QLabel* state_;
    QLineEdit* folder_;
    // The interaction state the fields were last filled for.
    bool interactionShown_ = false;
};
