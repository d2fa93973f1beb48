#include <QApplication>
#include <QLabel>

// Until the player window lands, the program shows what it is and closes with its window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Vornel"));
    label.setMinimumSize(240, 60);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
