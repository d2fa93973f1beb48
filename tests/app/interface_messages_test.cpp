#include "app/interface_messages.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

// "Вызов api функции не возможен" reaches the user on the interface thread, also when the request
// ran on the track-opening worker; the worker does not wait for the box.
TEST(InterfaceMessages, ARequestWithoutSignInShowsItsMessageOnTheInterfaceThread) {
    QObject context;
    QStringList shown;
    QList<QThread*> threads;
    TNetvoraBinding unloaded;
    TVkRequests requests(unloaded);
    requests.SetMessageHandler(OnInterfaceThread(&context, [&](const QString& text) {
        shown << text;
        threads << QThread::currentThread();
    }));

    EXPECT_TRUE(requests.GetStatus(QStringLiteral("1")).isEmpty());
    ASSERT_EQ(shown, QStringList{TVkRequests::kNotSignedInMessage});

    std::thread worker([&] { requests.GetLyrics(QStringLiteral("7")); });
    worker.join();
    EXPECT_EQ(shown.size(), 1); // queued until the interface thread runs its events
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], TVkRequests::kNotSignedInMessage);
    EXPECT_EQ(threads[1], QCoreApplication::instance()->thread());
}
