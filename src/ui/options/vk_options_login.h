#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TNetvoraBinding;
class TVkSignIn;
class TVkWorker;

// What the options' VK page does with the component: the interaction switch, "Вход" and the
// signed-in user's name asked for on the VK worker (a server that does not answer must not freeze
// the window), and the signed-in text shown beside the button. Credentials are only handed on,
// never kept.
class VkOptionsLogin : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Where the sign-in and the name request run.
        TVkWorker* worker = nullptr;
        // The display name of a VK user id (a request, run on the worker; empty when unknown).
        std::function<QString(const QString& uid)> userName;
        // Run on the interface thread after a successful sign-in: the saved status, the users menu.
        std::function<void()> signedIn;
        // Puts the status saved before broadcasting back (the broadcast switch went off).
        std::function<void()> restoreStatus;
    };
    struct Fields {
        QString login;
        QString password;
    };

    VkOptionsLogin(TVkSignIn& signIn, const TNetvoraBinding& netvora, Hooks hooks, QObject* parent = nullptr);
    ~VkOptionsLogin() override;

    // Interaction switched on: initialises the component once per run and gives the saved fields.
    Fields InteractionOn();
    // Signed in, as far as the player knows: the component holds a session that VK has not refused.
    bool IsLoggedIn() const;
    // VK answered a request with its "authorization failed" error: the session the component still
    // holds is no longer good, so this run counts as signed out until the next successful sign-in.
    void SessionRefused() { refused_ = true; }
    // "Вход выполнен: " + the user's name while signed in, else empty. Until VK named the user the
    // id stands for the name; StateChanged tells when the name came.
    QString SignedInText();

    // Starts "Вход"; false when one is still running. SignInFinished follows on this thread.
    bool StartSignIn(const QString& login, const QString& password);
    bool Busy() const { return signingIn_; }
    // The broadcast switch was turned off by the user.
    void BroadcastSwitchedOff(bool interactionOn);

    static QString MessageFor(int result);

signals:
    void SignInFinished(int result);
    // What SignedInText gives has changed.
    void StateChanged();

private:
    void Finish(int result);

    TVkSignIn& signIn_;
    const TNetvoraBinding& netvora_;
    Hooks hooks_;
    bool signingIn_ = false;
    QString nameFor_;
    QString nameAsked_;
    QString name_;
    bool refused_ = false;
};
