/*
 * Runs the Python fake stream server over a root folder at a given rate in bytes per second for as
 * long as the object lives, reads its port from the first line it prints, and builds addresses on
 * that port.
 */
#pragma once

#include <QProcess>
#include <QString>

// Runs tests/fakes/stream_server.py for the life of the object.
class FakeStreamServer {
public:
    FakeStreamServer(const QString& root, int bytesPerSecond) {
        QString source = qEnvironmentVariable("VORNEL_SOURCE_DIR");
#ifdef VORNEL_TEST_SOURCE_DIR
        if (source.isEmpty())
            source = QStringLiteral(VORNEL_TEST_SOURCE_DIR);
#endif
        const QString script = source + QStringLiteral("/tests/fakes/stream_server.py");
        // The root and the rate, as decimal text, are the script's two arguments.
        process_.start(QStringLiteral("/usr/bin/python3"), {script, root, QString::number(bytesPerSecond)});
        if (process_.waitForStarted(5000) && process_.waitForReadyRead(10000))
            port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt();
    }
    ~FakeStreamServer() {
        // The child is killed at once, without the closed-input wait that FakeDownloadServer gives
        // its child.
        process_.kill();
        process_.waitForFinished(5000);
    }
    FakeStreamServer(const FakeStreamServer&) = delete;
    FakeStreamServer& operator=(const FakeStreamServer&) = delete;

    bool Running() const {
        return port_ > 0;
    }
    QString Url(const QString& path) const {
        // Unlike FakeDownloadServer::Url, the slash is added here, so path is given without a
        // leading one.
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path);
    }

private:
    QProcess process_;
    int port_ = 0;
};
