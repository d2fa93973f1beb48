/*
 * Binds the tag library's two exports by name and forwards calls to them, each under one mutex so
 * the library never serves two calls at once. Load fills both function pointers and then keeps the
 * module. Unload clears the pointers before unloading. A call after Unload, or before a successful
 * Load, finds a null pointer and returns its empty result instead of entering the library.
 */
#include "playback/lorvane_binding.h"

#include <QDir>
#include <QFile>

bool TLorvaneBinding::Load(const QString& modulesFolder, QString* error) {
    std::lock_guard lock(mutex_);
    if (module_.IsLoaded())
        return true;
    std::string why;
    const QString path = QDir(modulesFolder).filePath(QString::fromLatin1(kFileName));
    // A failed load leaves module_ and both pointers as they were, so a later Load may try again.
    LoadedModule module =
        LoadModule(QFile::encodeName(path).toStdString(), {"Get_Tag2List", "ShowTagDLGFromFile"}, &why);
    if (!module.IsLoaded()) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    getTag2List_ = reinterpret_cast<GetTag2ListFn>(module.Symbol("Get_Tag2List"));
    showTagDlg_ = reinterpret_cast<ShowTagDlgFn>(module.Symbol("ShowTagDLGFromFile"));
    // The pointers came from the local module; moving it into module_ keeps the library loaded
    // behind them.
    module_ = std::move(module);
    return true;
}

bool TLorvaneBinding::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return module_.IsLoaded();
}

void TLorvaneBinding::Unload() {
    std::lock_guard lock(mutex_);
    getTag2List_ = nullptr;
    showTagDlg_ = nullptr;
    module_.Unload();
}

std::optional<QString> TLorvaneBinding::GetTag2List(const QString& file) {
    // The name is converted before the lock, so the lock covers only the library call and the copy
    // of its text.
    const QByteArray name = file.toUtf8();
    std::lock_guard lock(mutex_);
    if (!getTag2List_)
        return std::nullopt;
    char* slot = nullptr;
    getTag2List_(name.constData(), &slot);
    if (!slot)
        return std::nullopt;
    // The text belongs to the library and lives only until its next call: copy it under the lock.
    return QString::fromUtf8(slot);
}

std::uintptr_t TLorvaneBinding::ShowTagDLGFromFile(const QString& file, std::uintptr_t owner) {
    const QByteArray name = file.toUtf8();
    std::lock_guard lock(mutex_);
    return showTagDlg_ ? showTagDlg_(name.constData(), owner) : 0;
}
