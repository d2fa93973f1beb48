/*
 * Wraps a message handler so it always runs on the context object's thread.
 */
#include "app/interface_messages.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

MessageShow OnInterfaceThread(QObject* context, MessageShow show) {
    QPointer<QObject> guard(context);
    return [guard, show](const QString& text) {
        // A context destroyed before the call, or an empty show, makes the call do nothing.
        if (!guard || !show)
            return;
        if (QThread::currentThread() == guard->thread()) {
            show(text);
            return;
        }
        QMetaObject::invokeMethod(
            guard.data(), [show, text] { show(text); }, Qt::QueuedConnection);
    };
}
