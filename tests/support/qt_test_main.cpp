#include <QApplication>
#include <gtest/gtest.h>

// Timers and widgets need an application object. Test discovery runs this program outside the
// test environment, so the offscreen platform is chosen here too.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
