/*
 * Builds the VK options page: the interaction and broadcast check boxes bound to VKLogin and
 * TranslateName, login and password fields with "Вход" and a state label, more bound check boxes,
 * and a read-only download folder with a browse button. The page works through a VkOptionsLogin
 * set later by SetLogin; until then the fields are not filled and "Вход" stays disabled. Binder
 * refreshes show DlPath, react to VKLogin changes and redraw the state. Sign-in results come back
 * through SignInFinished, which reports the message through the MessageFn.
 */
#include "ui/options/vk_page.h"

#include "netvora/netvora_api.h"
#include "ui/options/folder_check.h"
#include "ui/options/option_binder.h"
#include "ui/options/vk_options_login.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SettingsKeys;

VkPage::VkPage(OptionBinder& binder, MessageFn message, BrowseFn browse, QWidget* parent)
    : QWidget(parent), binder_(binder), message_(std::move(message)), browse_(std::move(browse)),
      loginEdit_(new QLineEdit), passwordEdit_(new QLineEdit),
      signIn_(new QPushButton(QStringLiteral("Вход"))), state_(new QLabel), folder_(new QLineEdit) {
    loginEdit_->setObjectName(QStringLiteral("Login"));
    passwordEdit_->setObjectName(QStringLiteral("Password"));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    // Each character shows as "*", whatever the style's own mask character is.
    passwordEdit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    signIn_->setObjectName(QStringLiteral("SignIn"));
    state_->setObjectName(QStringLiteral("SignInState"));
    state_->setTextFormat(Qt::PlainText);
    folder_->setObjectName(kDlPath);
    folder_->setReadOnly(true);
    folder_->setMinimumWidth(280);

    QCheckBox* interaction = binder.Check(QStringLiteral("Взаимодействовать с VK"), &PlayerOptions::VKLogin);
    QCheckBox* broadcast =
        binder.Check(QStringLiteral("Транслировать название песни в статус "), &PlayerOptions::TranslateName);
    auto* browseButton = new QPushButton(QStringLiteral("Обзор"));
    browseButton->setObjectName(QStringLiteral("DlPathBrowse"));

    auto* account = new QGridLayout;
    account->addWidget(new QLabel(QStringLiteral("Логин:")), 0, 0);
    account->addWidget(loginEdit_, 0, 1);
    account->addWidget(new QLabel(QStringLiteral("Пароль:")), 1, 0);
    account->addWidget(passwordEdit_, 1, 1);
    auto* signInRow = new QHBoxLayout;
    signInRow->addWidget(signIn_);
    signInRow->addWidget(state_, 1);
    account->addLayout(signInRow, 2, 1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(interaction);
    layout->addLayout(account);
    layout->addWidget(
        binder.Check(QStringLiteral("Загружать при запуске Мои аудиозаписи "), &PlayerOptions::DefVkLoad));
    layout->addWidget(
        binder.Check(QStringLiteral("Выводить текст песен в бегущей строке"), &PlayerOptions::OutText));
    layout->addWidget(broadcast);
    layout->addWidget(new QLabel(QStringLiteral("Сохранять файлы в:")));
    layout->addLayout(folderRow);
    layout->addStretch();

    // Only switching broadcast off matters; the current VKLogin value tells the login object
    // whether interaction is on.
    connect(broadcast, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && login_)
            login_->BroadcastSwitchedOff(binder_.Model().Values().VKLogin);
    });
    connect(signIn_, &QPushButton::clicked, this, &VkPage::SignIn);
    // Enter in either field signs in, just as the button does.
    connect(loginEdit_, &QLineEdit::returnPressed, this, &VkPage::SignIn);
    connect(passwordEdit_, &QLineEdit::returnPressed, this, &VkPage::SignIn);
    connect(browseButton, &QPushButton::clicked, this, &VkPage::BrowseDownloadFolder);
    // The switch acts however it changed: clicked here, or loaded from the settings at start.
    binder.OnRefresh([this](const PlayerOptions& v) {
        folder_->setText(v.DlPath);
        // Comparing with interactionShown_ keeps ordinary refreshes from refilling the fields over
        // what the user typed.
        if (v.VKLogin != interactionShown_)
            InteractionToggled(v.VKLogin);
        ShowState();
    });
}

void VkPage::SetLogin(VkOptionsLogin* login) {
    login_ = login;
    if (login_) {
        connect(login_, &VkOptionsLogin::SignInFinished, this, &VkPage::SignInFinished);
        connect(login_, &VkOptionsLogin::StateChanged, this, &VkPage::ShowState);
    }
    // The fields are filled now, because a refresh that came before login_ was set left them
    // empty.
    InteractionToggled(binder_.Model().Values().VKLogin);
}

void VkPage::ShowState() {
    const bool on = binder_.Model().Values().VKLogin;
    // Enabled only when interaction is on, the login object is set and no sign-in is running.
    signIn_->setEnabled(on && login_ && !login_->Busy());
    state_->setText(on && login_ ? login_->SignedInText() : QString());
}

void VkPage::InteractionToggled(bool on) {
    interactionShown_ = on;
    // Switched on without a login object, the fields stay as they are; switching off clears them,
    // password included.
    if (on && login_) {
        const VkOptionsLogin::Fields fields = login_->InteractionOn();
        loginEdit_->setText(fields.login);
        passwordEdit_->setText(fields.password);
    } else if (!on) {
        loginEdit_->clear();
        passwordEdit_->clear();
    }
    ShowState();
}

void VkPage::SignIn() {
    if (!login_ || !binder_.Model().Values().VKLogin || login_->Busy())
        return;
    // Disabled at once; ShowState, called from SignInFinished, enables it again.
    if (login_->StartSignIn(loginEdit_->text(), passwordEdit_->text()))
        signIn_->setEnabled(false);
}

void VkPage::SignInFinished(int result) {
    // Once signed in the password is not needed again: it does not stay in the field.
    if (result == NETVORA_LOGIN_OK)
        passwordEdit_->clear();
    const QString text = VkOptionsLogin::MessageFor(result);
    ShowState();
    // An empty message shows nothing; otherwise it appears with the question icon, whatever the
    // result.
    if (!text.isEmpty() && message_)
        message_(QMessageBox::Question, text);
}

void VkPage::BrowseDownloadFolder() {
    if (!browse_)
        return;
    const QString chosen = browse_(binder_.Model().Values().DlPath);
    // An empty string from the browse function means nothing was chosen.
    if (chosen.isEmpty())
        return;
    // An unwritable folder is reported and the old path is kept.
    if (!IsWritableFolder(chosen)) {
        if (message_)
            message_(QMessageBox::Warning, QStringLiteral("В папку нельзя сохранять файлы:\n") + chosen);
        return;
    }
    // The stored path always ends in "/": "D:/Music" becomes "D:/Music/", while "D:/Music/" stays
    // as it is.
    const QString folder = chosen.endsWith(u'/') ? chosen : chosen + u'/';
    binder_.Edit([&](PlayerOptions& v) { v.DlPath = folder; });
}
