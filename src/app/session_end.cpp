/*
 * Ends a session without waiting on the user. Prompts are rerouted to ReportWithoutBox, which
 * writes one stderr line and sends a freedesktop desktop notification over the session bus.
 */
#include "app/session_end.h"

#include "core/product_name.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <cstdio>

namespace {

constexpr int kNotifyTimeoutMs = 500;

void Notify(UserPrompts::Icon icon, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Warnings and critical messages get the spec's critical urgency and a warning icon; the rest
    // are sent as normal.
    const bool failure = icon == UserPrompts::Icon::Warning || icon == UserPrompts::Icon::Critical;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(failure ? 2 : 1));
    // Zero replaces no earlier notification, and -1 lets the server pick the expiry.
    call << ProductName() << 0u << QString::fromLatin1(failure ? "dialog-warning" : "dialog-information")
         << ProductName() << text << QStringList() << hints << -1;
    // No server answers at once with an error; a slow one must not hold the end back.
    bus.call(call, QDBus::Block, kNotifyTimeoutMs);
}

} // namespace

void ReportWithoutBox(UserPrompts::Icon icon, const QString& text) {
    // Newlines become spaces so each report stays one stderr line.
    std::fprintf(stderr, "vornel: %s\n", QString(text).replace(u'\n', u' ').toLocal8Bit().constData());
    std::fflush(stderr);
    Notify(icon, text);
}

void EndWithoutQuestions(DialogUserPrompts& prompts) {
    prompts.AnswerForUser(&ReportWithoutBox);
    AnswerOpenQuestions();
    QCoreApplication::exit(0);
}
