/*
 * Shows the "О программе" dialog: the product name, a line about the player, a link label that
 * opens its caption, a button that opens the hot-keys text with the desktop's default handler, and
 * an OK button that accepts. The dialog owns every widget it makes.
 */
#include "ui/main/about_dlg.h"

#include "core/product_name.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TAbout_DLG::TAbout_DLG(QString hotKeysPath, QWidget* parent)
    : QDialog(parent), hotKeysPath_(std::move(hotKeysPath)) {
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    // The product name macro is joined to the literal at compile time, so it ends up inside the
    // bold tags.
    auto* title = new QLabel(QStringLiteral("<b>" VORNEL_PRODUCT_NAME "</b>"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(
        QStringLiteral("Аудиоплеер со скинами: файлы, CD, MIDI, модули, интернет-радио и музыка ВК."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(MakeLinkLabel(QStringLiteral("https://vk.com/")));
    auto* buttons = new QHBoxLayout;
    auto* hotKeys = new QPushButton(QStringLiteral("Горячии клавиши"), this);
    hotKeys->setObjectName(QStringLiteral("HotKeysButton"));
    connect(hotKeys, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(hotKeysPath_)); });
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(hotKeys);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

QLabel* TAbout_DLG::MakeLinkLabel(const QString& caption) {
    // The escaped caption fills both the link target and the visible text.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(caption.toHtmlEscaped()), this);
    label->setObjectName(QStringLiteral("LinkLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The caption itself is what opens, whatever the label shows around it.
    connect(label, &QLabel::linkActivated, this, [caption] { QDesktopServices::openUrl(QUrl(caption)); });
    return label;
}
