#include "app/forwarding.h"
#include "app/instance_channel.h"
#include "app/player_app.h"
#include "app/sigterm_watch.h"
#include "core/app_folders.h"
#include "core/malloc_settings.h"
#include "core/widgets/window_helpers.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Skinned windows place and drag themselves, which Wayland allows no client: ask for XWayland.
void PreferXcbOnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A later start: hand everything to the running player and end, silently when none answers.
int ForwardAndExit(int argc, char** argv, const QString& appFolder) {
    QCoreApplication app(argc, argv);
    const ForwardRequest request = ParseForwardArguments(ArgumentsOf(argc, argv));
    InstanceChannel channel(ModulesFolder());
    QString error;
    if (!channel.Load(&error)) {
        std::fprintf(stderr, "vornel: %s\n", error.toLocal8Bit().constData());
        return 0;
    }
    channel.Send(InstanceServerName(appFolder), BuildForwardMessages(request));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ApplyProcessMallocSettings();
    const QString appFolder = AppFolder();
    const ForwardRequest request = ParseForwardArguments(ArgumentsOf(argc, argv));
    InstanceLock lock(appFolder);
    if (!lock.TryAcquire())
        return ForwardAndExit(argc, argv, appFolder);
    // A remote-control command never starts a player of its own.
    if (request.command != ForwardCommand::Activate && request.names.isEmpty())
        return 0;

    PreferXcbOnWayland();
    QApplication app(argc, argv);
    // The engine and its codec libraries map when the modules load, after the main window is shown:
    // mapped beside the windows' construction they only slowed it down (two cores, one mmap lock).
    QApplication::setApplicationName(QStringLiteral("vornel"));
    QApplication::setQuitOnLastWindowClosed(false);
    const ForwardRequest own = ParseForwardArguments(app.arguments().mid(1));

    InstanceChannel channel(ModulesFolder());
    std::unique_ptr<QObject> server;
    PlayerApp player(own.names);
    // Listening waits for the main window: a later start waits for an answer far longer than that.
    QObject::connect(&player, &PlayerApp::MainWindowShown, &player, [&] {
        QString error;
        if (!channel.Load(&error)) {
            std::fprintf(stderr, "vornel: later starts cannot reach this one: %s\n",
                         error.toLocal8Bit().constData());
            return;
        }
        server = channel.Listen(
            InstanceServerName(appFolder), [&player](const QString& name) { player.ReceiveName(name); },
            [&player](ForwardCommand command) { player.ReceiveCommand(command); });
    });

    if (!player.Startup())
        return 0; // the critical error box was shown; nothing is saved
    // What start-up decoded and dropped (skin sheets, list parsing) goes back before the player idles.
    QTimer::singleShot(0, [] { TrimWorkingSet(); });

    bool exitDone = false;
    const auto exitOnce = [&] {
        if (!exitDone) {
            exitDone = true;
            player.ExitRoutine();
        }
    };
    QObject::connect(&player, &PlayerApp::QuitRequested, &app, &QCoreApplication::quit);
    // The session may end without closing our windows: save as a close would.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &player,
                     [&player](QSessionManager&) { player.ExitRoutine(); });
    SigtermWatch sigterm;
    QObject::connect(&sigterm, &SigtermWatch::Terminated, &app, &QCoreApplication::quit);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &player, exitOnce);
    const int status = app.exec();
    exitOnce();
    return status;
}
