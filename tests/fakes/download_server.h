/*
 * Runs the Python fake download server as a child process for as long as the object lives, so a
 * test holds one object per server. The constructor finds the script through VORNEL_SOURCE_DIR or
 * the compile-time fallback, hands the child a temporary log file's name in DOWNLOAD_SERVER_LOG,
 * and reads the port from the first line the child prints. Requests() reads that log back by name,
 * and Body() rebuilds the served bytes so a test can compare what it downloaded.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

// Runs tests/fakes/download_server.py for the life of the object.
class FakeDownloadServer {
public:
    explicit FakeDownloadServer(const QStringList& arguments = {}) {
        QString source = qEnvironmentVariable("VORNEL_SOURCE_DIR");
#ifdef VORNEL_TEST_SOURCE_DIR
        if (source.isEmpty())
            source = QStringLiteral(VORNEL_TEST_SOURCE_DIR);
#endif
        const QString script = source + QStringLiteral("/tests/fakes/download_server.py");
        // A QTemporaryFile only gets its name once opened; it is closed again at once so that only
        // its name is kept and the server can write to the file.
        if (log_.open())
            log_.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DOWNLOAD_SERVER_LOG"), log_.fileName());
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
        // If the child does not start within 5 seconds or prints nothing within 20, port_ stays 0
        // and Running() reports false.
        if (process_.waitForStarted(5000) && process_.waitForReadyRead(20000))
            port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt();
    }
    ~FakeDownloadServer() {
        // The child's stdin is closed first; a child still running 3 seconds later is killed and
        // waited for once more.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    FakeDownloadServer(const FakeDownloadServer&) = delete;
    FakeDownloadServer& operator=(const FakeDownloadServer&) = delete;

    bool Running() const {
        return port_ > 0;
    }
    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    // The requests seen so far, one "METHOD PATH RANGE" line each.
    QStringList Requests() {
        // The file is opened again by name because log_ was closed in the constructor; a log that
        // cannot be opened gives an empty list.
        QFile log(log_.fileName());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The body the server sends for /data and its kin (a fixed pseudo-random sequence).
    static QByteArray Body() {
        // 3 * 65536 + 123 = 196731 bytes: three whole 64 KiB blocks and a short tail.
        QByteArray out(3 * 65536 + 123, '\0');
        quint32 x = 12345;
        for (char& c : out) {
            // A linear congruential step kept to 31 bits; each byte is bits 16 to 23 of the state,
            // so the fixed seed 12345 always yields the same bytes.
            x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
            c = static_cast<char>((x >> 16) & 0xFF);
        }
        return out;
    }

private:
    QProcess process_;
    int port_ = 0;
    QTemporaryFile log_;
};
