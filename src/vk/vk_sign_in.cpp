/*
 * Wraps Netvora's sign-in: it initialises the component on demand, passes credentials and maps
 * login result codes to messages.
 */
#include "vk/vk_sign_in.h"

#include "vk/netvora_binding.h"

// A failed initialisation is not remembered, so each call retries until it succeeds; nothing is
// tried while the library is not loaded.
bool TVkSignIn::EnsureInitialized() {
    if (!FInitialized && FNetvora.IsLoaded())
        FInitialized = FNetvora.Api().Initialize(0, 0, 0);
    return FInitialized;
}

// Never initialises the component; before EnsureInitialized succeeds the saved login is empty.
QString TVkSignIn::SavedLogin() const {
    if (!FInitialized)
        return QString();
    const char* login = FNetvora.Api().GetSavedLogin();
    return login ? QString::fromUtf8(login) : QString();
}

int TVkSignIn::SignIn(const QString& login, const QString& password) {
    if (!EnsureInitialized())
        return NETVORA_LOGIN_ACCESS_ERROR;
    FNetvora.Api().SetLogin(login.toUtf8().constData());
    // The UTF-8 copy of the password is zero-filled once it has been handed to the component.
    QByteArray secret = password.toUtf8();
    FNetvora.Api().SetPassword(secret.constData());
    secret.fill('\0');
    return Login();
}

// Uses whatever login the component already holds; a wrong-password result is reported back
// through LoginRejected.
int TVkSignIn::SignInWithoutSender() {
    if (!EnsureInitialized())
        return NETVORA_LOGIN_ACCESS_ERROR;
    const int result = Login();
    if (result == NETVORA_LOGIN_WRONG_PASSWORD)
        FNetvora.Api().LoginRejected(true);
    return result;
}

int TVkSignIn::Login() {
    return FNetvora.Api().Login();
}

// Only the three listed result codes have a text; all others, success included, give an empty
// string.
QString TVkSignIn::MessageFor(int result) {
    switch (result) {
    case NETVORA_LOGIN_NO_CONNECTION:
        return QStringLiteral("Отсутствует интернет соединение");
    case NETVORA_LOGIN_ACCESS_ERROR:
        return QStringLiteral("Ошибка доступа");
    case NETVORA_LOGIN_WRONG_PASSWORD:
        return QStringLiteral("Не верный логи или пароль");
    default:
        return QString();
    }
}
