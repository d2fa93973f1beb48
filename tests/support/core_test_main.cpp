#include <QCoreApplication>
#include <gtest/gtest.h>

// Timers and queued signals need an application object; plain tests need no windows.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
