#include "app/forwarding_start.h"
#include "app/instance_channel.h"
#include "app/player_app.h"
#include "app/session_end.h"
#include "app/sigterm_watch.h"
#include "core/app_folders.h"
#include "core/malloc_settings.h"
#include "core/widgets/user_prompts.h"
#include "core/widgets/window_helpers.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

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

int ForwardAndExit(int argc, char** argv, const QString& appFolder, const ForwardRequest& request) {
    QCoreApplication app(argc, argv);
    InstanceChannel channel(ModulesFolder());
    return ForwardToFirstInstance(channel, appFolder, request);
}

} // namespace

int main(int argc, char** argv) {
    ApplyProcessMallocSettings();
    const QString appFolder = AppFolder();
    const ForwardRequest request = ParseForwardArguments(ArgumentsOf(argc, argv));
    InstanceLock lock(appFolder);
    switch (DecideStartRole(lock.TryAcquire(), request)) {
    case StartRole::Forward:
        return ForwardAndExit(argc, argv, appFolder, request);
    case StartRole::End:
        return 0;
    case StartRole::RunPlayer:
        break;
    }

    PreferXcbOnWayland();
    QApplication app(argc, argv);
    // The engine and its codec libraries map when the modules load, after the main window is shown:
    // mapped beside the windows' construction they only slowed it down (two cores, one mmap lock).
    QApplication::setApplicationName(QStringLiteral("vornel"));
    QApplication::setQuitOnLastWindowClosed(false);
    const ForwardRequest own = ParseForwardArguments(app.arguments().mid(1));

    DialogUserPrompts prompts;
    InstanceChannel channel(ModulesFolder());
    std::unique_ptr<QObject> server;
    PlayerApp player(own.names, &prompts);
    // Listening waits for the main window: a later start waits for an answer far longer than that.
    QObject::connect(&player, &PlayerApp::MainWindowShown, &player, [&] {
        server = ListenForLaterStarts(
            channel, appFolder, [&player](const QString& name) { player.ReceiveName(name); },
            [&player](ForwardCommand command) { player.ReceiveCommand(command); });
    });

    // From the start on, the end of the session never waits for an answer. Before start-up is
    // through nothing is saved: the settings and the list are only half read.
    bool terminated = false;
    SigtermWatch sigterm;
    QObject::connect(&sigterm, &SigtermWatch::Terminated, &player, [&] {
        terminated = true;
        player.DropForwardedNames();
        EndWithoutQuestions(prompts);
    });

    if (!player.Startup() || terminated)
        return 0; // the critical error box was shown, or the session ended; nothing is saved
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
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &player, exitOnce);
    const int status = app.exec();
    exitOnce();
    return status;
}
