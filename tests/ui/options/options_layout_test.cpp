#include "ui/options/options_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

// Every caption fits its control on every page (a clipped Russian caption is the usual fault of a
// fixed-size dialog). With VORNEL_SCREENSHOT_DIR set, each page is also saved as a picture.
TEST_F(OptionsWindowTest, EveryCaptionFitsOnEveryPage) {
    window->SetDeviceNames({"Default", "Built-in Audio Analog Stereo"});
    window->SetSkinName("Default");
    window->ShowOptions();
    const QString shots = qEnvironmentVariable("VORNEL_SCREENSHOT_DIR");
    const QStringList files{"options-system", "options-explorer", "options-appearance", "options-list",
                            "options-vk"};
    QTabWidget* pages = window->Pages();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents(); // the page's layout runs on its first show
        const QPixmap picture = window->grab();
        QWidget* page = pages->widget(i);
        for (QWidget* child : page->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(page) ||
                !(qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)))
                continue;
            EXPECT_GE(child->width(), child->sizeHint().width())
                << pages->tabText(i).toStdString() << ": " << child->objectName().toStdString();
            EXPECT_TRUE(page->rect().contains(
                child->geometry().translated(child->parentWidget()->mapTo(page, QPoint()))))
                << pages->tabText(i).toStdString() << ": " << child->objectName().toStdString();
        }
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            picture.save(shots + '/' + files[i] + ".png");
        }
    }
}
