/*
 * Builds the about dialog in code: a centred bold title, a wrapped description, and a button row
 * whose left button opens the stored hot-keys file with the desktop's default handler, a stretch,
 * and a right button that accepts.
 */
#include "playback/player/about_dlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TAbout_DLG::TAbout_DLG(QString hotKeysPath, QWidget* parent) : QDialog(parent), hotKeysPath_(std::move(hotKeysPath)) {
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>Vornel beta</b>"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Аудиоплеер со скинами: файлы, CD, MIDI, модули, интернет-радио и музыка ВК."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* hotKeys = new QPushButton(QStringLiteral("Горячии клавиши"), this);
    // The lambda reads hotKeysPath_ at click time and hands it over as a local-file URL.
    connect(hotKeys, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(hotKeysPath_)); });
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    // Being the default button, OK also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(hotKeys);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}
