#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// A scratch folder for one test; every file a test writes goes here.
class TScratch {
public:
    TScratch();
    QString Path(const QString& relative) const;
    // Creates an empty file (and its folders); returns its full path.
    QString Touch(const QString& relative) const;
    QString Write(const QString& relative, const QByteArray& bytes) const;
    QString MakeDir(const QString& relative) const;

private:
    QTemporaryDir FDir;
};

// Names of the model's tracks in list order.
class TPlayListModel;
QStringList TrackNames(const TPlayListModel& model);
