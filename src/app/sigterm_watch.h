#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// Turns SIGTERM (and SIGINT, SIGHUP) into a Qt signal on the interface thread. The handler only
// writes one byte into a socket pair; everything else happens in the event loop.
class SigtermWatch : public QObject {
    Q_OBJECT
public:
    explicit SigtermWatch(QObject* parent = nullptr);
    ~SigtermWatch() override;

signals:
    void Terminated();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};
