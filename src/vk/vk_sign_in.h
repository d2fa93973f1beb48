#pragma once

#include <QString>

class TNetvoraBinding;

// Signing in to VK through Netvora: the component is initialised once per run, then Login.
class TVkSignIn {
public:
    explicit TVkSignIn(const TNetvoraBinding& netvora) : FNetvora(netvora) {}

    // Initialises the component when this run has not yet done so; the result is kept (isInitVk).
    bool EnsureInitialized();
    bool IsInitialized() const { return FInitialized; }
    QString SavedLogin() const;

    // The user's "Вход": the typed credentials go to the component first.
    int SignIn(const QString& login, const QString& password);
    // A sign-in nobody asked for (start-up): the saved sign-in only; a refusal is also reported to
    // the component so that it drops what it held.
    int SignInWithoutSender();

    // The text a Login result shows ("Vornel beta", question icon), or empty for success and for
    // values that call for nothing.
    static QString MessageFor(int result);

private:
    int Login();

    const TNetvoraBinding& FNetvora;
    bool FInitialized = false;
};
