#include "app/forwarded_names.h"

#include <QMetaObject>

#include <utility>

ForwardedNames::ForwardedNames(std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

void ForwardedNames::Add(const QString& name) {
    pending_.append(name);
    if (scheduled_ || opening_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &ForwardedNames::OpenPending, Qt::QueuedConnection);
}

void ForwardedNames::Drop() {
    pending_.clear();
}

void ForwardedNames::OpenPending() {
    scheduled_ = false;
    // An open may run a nested loop (a question); names added meanwhile are taken by this loop.
    if (opening_)
        return;
    opening_ = true;
    while (!pending_.isEmpty())
        open_(pending_.takeFirst());
    opening_ = false;
}
