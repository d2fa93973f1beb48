/*
 * Implements vk and vk-login on the Netvora component; each loads and initialises it through
 * OpenNetvora and then calls Login. vk sends one method call with optional parameters and copies
 * the answer to stdout as it came. vk-login reads a password from standard input with echo off,
 * hands the login and password to the component, and then logs in.
 */
#include "cli/commands.h"

#include "core/app_folders.h"
#include "vk/extern_stream.h"
#include "vk/netvora_binding.h"

#include <QByteArray>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The component, loaded and initialised; false after printing why not.
bool OpenNetvora(TNetvoraBinding& netvora, QString* error) {
    if (!netvora.Load(ModulesFolder() + QStringLiteral("Netvora.so"), error))
        return false;
    if (!netvora.Api().Initialize(0, 0, 0)) {
        *error = QStringLiteral("the VK component could not start");
        return false;
    }
    return true;
}

QString LoginFailure(int result) {
    switch (result) {
    case NETVORA_LOGIN_WRONG_PASSWORD:
        return QStringLiteral("not signed in: wrong login or password (sign in with vk-login LOGIN)");
    case NETVORA_LOGIN_NO_CONNECTION:
        return QStringLiteral("no connection to VK");
    default:
        return QStringLiteral("VK refused access (sign in again with vk-login LOGIN)");
    }
}

// Echo switched off on the terminal for as long as the object lives.
class HiddenInput {
public:
    explicit HiddenInput(int fd) : FFd(fd) {
        // Nothing is changed when fd is not a terminal or its settings cannot be read, and then
        // the destructor restores nothing.
        FActive = isatty(fd) && tcgetattr(fd, &FSaved) == 0;
        if (FActive) {
            termios quiet = FSaved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also drops input typed before the switch, so that input cannot end up in
            // the password.
            tcsetattr(fd, TCSAFLUSH, &quiet);
        }
    }
    ~HiddenInput() {
        if (FActive)
            tcsetattr(FFd, TCSAFLUSH, &FSaved);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    bool IsTerminal() const { return FActive; }

private:
    int FFd;
    bool FActive = false;
    termios FSaved{};
};

// One line from standard input, without its line end; read byte by byte so nothing stays buffered.
bool ReadSecretLine(std::string& line) {
    char c = 0;
    // Reading stops at end of input or a read error. An empty line still returns true, while end
    // of input with nothing read returns false.
    while (read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n')
            return true;
        if (c != '\r')
            line += c;
    }
    return !line.empty();
}

void Wipe(std::string& text) {
    // The writes go through a volatile pointer so they are not dropped as dead stores before
    // clear.
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

} // namespace

int CmdVk(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2)
        return CliFail(QStringLiteral("usage: vk METHOD [PARAMS]"));
    TNetvoraBinding netvora;
    QString error;
    if (!OpenNetvora(netvora, &error))
        return CliFail(error);
    const int login = netvora.Api().Login();
    if (login != NETVORA_LOGIN_OK)
        return CliFail(LoginFailure(login));
    const QByteArray method = args[0].toUtf8();
    // value(1) gives an empty string when no PARAMS were given.
    const QByteArray params = args.value(1).toUtf8();
    NetvoraStream* answer = nullptr;
    switch (netvora.Api().CallMethod(method.constData(), params.constData(), &answer)) {
    case NETVORA_CALL_OK:
        break;
    case NETVORA_CALL_BAD_ARGUMENT:
        return CliFail(QStringLiteral("'%1' is no VK method name").arg(args[0]));
    case NETVORA_CALL_NO_CONNECTION:
        return CliFail(QStringLiteral("no connection to VK"));
    default:
        return CliFail(QStringLiteral("VK refused the call"));
    }
    TExternStream stream(answer);
    const QByteArray body = stream.readAll();
    std::fwrite(body.constData(), 1, size_t(body.size()), stdout);
    // A newline is added only when the answer lacks one, so an answer already ending in one is not
    // given a second.
    if (!body.endsWith('\n'))
        std::fputc('\n', stdout);
    return 0;
}

int CmdVkLogin(const QStringList& args) {
    if (args.size() != 1 || args[0].isEmpty())
        return CliFail(QStringLiteral("usage: vk-login LOGIN"));
    TNetvoraBinding netvora;
    QString error;
    if (!OpenNetvora(netvora, &error))
        return CliFail(error);
    std::string password;
    {
        HiddenInput hidden(STDIN_FILENO);
        if (hidden.IsTerminal())
            std::fputs("Password: ", stderr);
        std::fflush(stderr);
        const bool got = ReadSecretLine(password);
        if (hidden.IsTerminal())
            std::fputc('\n', stderr);
        if (!got)
            return CliFail(QStringLiteral("no password given"));
    }
    const QByteArray login = args[0].toUtf8();
    netvora.Api().SetLogin(login.constData());
    // This process's copy of the password is wiped right after it is handed over, before the login
    // itself.
    netvora.Api().SetPassword(password.c_str());
    Wipe(password);
    const int result = netvora.Api().Login();
    if (result != NETVORA_LOGIN_OK)
        return CliFail(result == NETVORA_LOGIN_WRONG_PASSWORD ? QStringLiteral("wrong login or password")
                                                              : LoginFailure(result));
    CliPrint(QStringLiteral("signed in as VK user %1").arg(QString::fromUtf8(netvora.Api().GetUserId())));
    return 0;
}
