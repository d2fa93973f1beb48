#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace lorvane {

class TTagDialog;

// Opens the tag dialogs for the module's ShowTagDLGFromFile: one dialog at a time, its window id
// as the handle.
class TagDialogHost {
public:
    using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

    TagDialogHost() = default;
    // A dialog still open goes before the module's code does.
    ~TagDialogHost();
    TagDialogHost(const TagDialogHost&) = delete;
    TagDialogHost& operator=(const TagDialogHost&) = delete;

    // Opens the dialog for path owned by the host window owner (0: none) and returns its window id.
    // A stream address, a missing file or a dialog still open opens nothing; an extension without
    // a dialog shows "Формат не поддерживается !". Those return the last dialog's id.
    std::uintptr_t Show(const std::string& path, std::uintptr_t owner);

    // Where the host's warnings and the dialogs' save failures go (a message box unless set).
    void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }
    TTagDialog* Current() const;

private:
    void Warn(QWidget* parent, const QString& text) const;

    std::uintptr_t lastDialogHandle_ = 0;
    QPointer<TTagDialog> current_;
    MessageSink sink_;
};

} // namespace lorvane
