#include "lorvane/dialogs/dialog_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "lorvane/dialogs/tag_dialog.h"
#include "lorvane/file/file_format.h"
#include "lorvane/naming/track_name.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

TagDialogHost::~TagDialogHost() {
    delete current_.data();
}

TTagDialog* TagDialogHost::Current() const {
    return current_.data();
}

std::uintptr_t TagDialogHost::Show(const std::string& path, std::uintptr_t owner) {
    // Dialogs need the host's widget application; a host without one (a command-line tool) gets none.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return lastDialogHandle_;
    if (IsLink(path) || !FileExists(path))
        return lastDialogHandle_;
    if (current_ || (lastDialogHandle_ && QWidget::find(static_cast<WId>(lastDialogHandle_)))) {
        if (current_) {
            current_->raise();
            current_->activateWindow();
        }
        return lastDialogHandle_;
    }
    QWidget* ownerWindow = owner ? QWidget::find(static_cast<WId>(owner)) : nullptr;
    const auto kind = DetectFileFormat(path);
    if (!kind) {
        Warn(ownerWindow, QStringLiteral("Формат не поддерживается !"));
        return lastDialogHandle_;
    }
    TTagDialog* dialog = CreateTagDialog(*kind, path, ownerWindow);
    if (sink_)
        dialog->SetMessageSink(sink_);
    current_ = dialog;
    // Opened from a modal window (the CUE information dialog), it must take input above it, which
    // a modeless window would not get until that one closes.
    if (QApplication::activeModalWidget())
        dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    lastDialogHandle_ = static_cast<std::uintptr_t>(dialog->winId());
    return lastDialogHandle_;
}

void TagDialogHost::Warn(QWidget* parent, const QString& text) const {
    if (sink_)
        sink_(parent, text);
    else
        QMessageBox::information(parent, QStringLiteral("Lorvane"), text);
}

} // namespace lorvane
