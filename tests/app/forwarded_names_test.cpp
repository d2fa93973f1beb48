#include "app/forwarded_names.h"
#include "support/qt_print.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

// The socket's handler must return at once: nothing is opened inside Add, only from the event loop,
// and in the order the names came.
TEST(ForwardedNames, AreOpenedFromTheEventLoopInOrder) {
    QStringList opened;
    ForwardedNames names([&](const QString& name) { opened << name; });
    names.Add(QStringLiteral("/a.vnpl"));
    names.Add(QStringLiteral("/b.mp3"));
    EXPECT_TRUE(opened.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringList({"/a.vnpl", "/b.mp3"}));
    EXPECT_TRUE(names.Pending().isEmpty());
}

// A list's question runs a nested loop; a name that comes meanwhile waits until the question is
// answered instead of opening inside it.
TEST(ForwardedNames, ANameThatComesDuringAQuestionWaitsForIt) {
    QStringList events;
    ForwardedNames* self = nullptr;
    ForwardedNames names([&](const QString& name) {
        events << "open " + name;
        if (name != QLatin1String("/list.vnpl"))
            return;
        QEventLoop question;
        QTimer::singleShot(0, [&] { self->Add(QStringLiteral("/later.mp3")); });
        QTimer::singleShot(20, &question, &QEventLoop::quit);
        question.exec();
        events << "answered";
    });
    self = &names;
    names.Add(QStringLiteral("/list.vnpl"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList({"open /list.vnpl", "answered", "open /later.mp3"}));
}

TEST(ForwardedNames, DroppedNamesAreNeverOpened) {
    QStringList opened;
    ForwardedNames names([&](const QString& name) { opened << name; });
    names.Add(QStringLiteral("/a.mp3"));
    names.Drop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
}
