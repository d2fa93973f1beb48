/*
 * Assembles the five option pages around one OptionBinder and forwards setters and page requests.
 * The model's ValuesChanged redraws every control. Each showing re-reads the values, the file-type
 * marks, a code-page sample from the current list and the VK state. OK, Escape and the close box
 * all go through close, whose closeEvent emits Closed so the options get saved. Hooks let callers
 * replace the message boxes, the folder picker and the list of paths.
 */
#include "ui/options/options_box.h"

#include "core/product_name.h"
#include "core/widgets/browse_folder.h"
#include "ui/options/appearance_page.h"
#include "ui/options/explorer_page.h"
#include "ui/options/legacy_text_sample.h"
#include "ui/options/list_page.h"
#include "ui/options/system_page.h"
#include "ui/options/vk_page.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

TOptions_BOX::TOptions_BOX(OptionsModel& model, FileTypeChoices& fileTypes, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), model_(model), hooks_(std::move(hooks)),
      binder_(model), pages_(new QTabWidget) {
    setWindowTitle(QStringLiteral("Настройки"));
    // Without a folder hook, BrowseForFolder is used, parented to this window.
    if (!hooks_.browseFolder)
        hooks_.browseFolder = [this](const QString& current) { return BrowseForFolder(this, current); };
    // The pages' messages all go through ShowMessage, so a message hook covers them all.
    const auto message = [this](QMessageBox::Icon icon, const QString& text) { ShowMessage(icon, text); };

    systemPage_ = new SystemPage(binder_);
    explorerPage_ = new ExplorerPage(binder_, fileTypes);
    explorerPage_->SetMessage([message](const QString& text) { message(QMessageBox::Warning, text); });
    appearancePage_ = new AppearancePage(binder_);
    vkPage_ = new VkPage(binder_, message, hooks_.browseFolder);
    pages_->addTab(systemPage_, QStringLiteral("Системные"));
    pages_->addTab(explorerPage_, QStringLiteral("Проводник"));
    pages_->addTab(appearancePage_, QStringLiteral("Внешний вид"));
    pages_->addTab(new ListPage(binder_), QStringLiteral("Список"));
    pages_->addTab(vkPage_, QStringLiteral("Модуль VK"));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    auto* reset = new QPushButton(QStringLiteral("Сбросить"));
    reset->setObjectName(QStringLiteral("Reset"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reset);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // OK only closes; saving follows from the Closed signal.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(reset, &QPushButton::clicked, this, &TOptions_BOX::ResetRequested);
    connect(appearancePage_, &AppearancePage::SkinBrowseRequested, this, &TOptions_BOX::SkinBrowseRequested);
    connect(&model_, &OptionsModel::ValuesChanged, this, [this] { binder_.Refresh(); });
    // Only the user's choice lands here: the options load opens the device without asking.
    connect(&model_, &OptionsModel::DeviceChangedByUser, this, [this] {
        ShowMessage(QMessageBox::Information,
                    QStringLiteral("Изменения вступят в силилу при следующим запуске"));
    });
    // The controls are filled before sizeHint is taken, and the window is then fixed at that size.
    binder_.Refresh();
    setFixedSize(sizeHint());
}

TOptions_BOX::~TOptions_BOX() = default;

void TOptions_BOX::SetDeviceNames(const QStringList& names) {
    systemPage_->SetDeviceNames(names);
}

void TOptions_BOX::SetSkinName(const QString& name) {
    appearancePage_->SetSkinName(name);
}

void TOptions_BOX::SetVkLogin(VkOptionsLogin* login) {
    vkPage_->SetLogin(login);
}

void TOptions_BOX::ShowMessage(QMessageBox::Icon icon, const QString& text) {
    // With a message hook set, no box is shown.
    if (hooks_.message) {
        hooks_.message(icon, text);
        return;
    }
    // The box is modal, parented to this window and titled with the product name.
    QMessageBox box(icon, ProductName(), text, QMessageBox::Ok, this);
    box.exec();
}

void TOptions_BOX::ShowOptions() {
    // The window is centred only when hidden, so calling this on an open window just raises it
    // where it is.
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = rect();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}

void TOptions_BOX::showEvent(QShowEvent* event) {
    binder_.Refresh();
    explorerPage_->ReadMarks();
    // Without a listPaths hook the sample is empty.
    systemPage_->SetLegacySample(hooks_.listPaths ? FindLegacySample(hooks_.listPaths()) : QByteArray());
    vkPage_->ShowState();
    QWidget::showEvent(event);
}

void TOptions_BOX::keyPressEvent(QKeyEvent* event) {
    // Escape closes it as it closes any dialog, and so saves as "OK" does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TOptions_BOX::closeEvent(QCloseEvent* event) {
    // Closed is emitted before the base handler, on every close, Escape included.
    emit Closed();
    QWidget::closeEvent(event);
}
