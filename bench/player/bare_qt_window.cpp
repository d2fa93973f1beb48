// The baseline of the first-window figure: a plain Qt Widgets window with one label, mapped as fast
// as this machine and this Qt can.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("bare"));
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(300, 120);
    window.show();
    return QApplication::exec();
}
