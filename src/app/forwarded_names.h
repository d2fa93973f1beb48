#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

// Names a later start handed over, opened one at a time from the event loop. The socket's handler
// only queues them: the later start gets its answer at once, and a list's question ("Что сделать ?")
// never runs inside the handler. A name that comes while another one's question is up waits for it.
class ForwardedNames : public QObject {
    Q_OBJECT
public:
    explicit ForwardedNames(std::function<void(const QString&)> open, QObject* parent = nullptr);

    void Add(const QString& name);
    // The program ends: what has not been opened yet is dropped.
    void Drop();
    const QStringList& Pending() const { return pending_; }

private:
    void OpenPending();

    std::function<void(const QString&)> open_;
    QStringList pending_;
    bool scheduled_ = false;
    bool opening_ = false;
};
