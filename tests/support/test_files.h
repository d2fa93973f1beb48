#pragma once

#include "support/qt_print.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
