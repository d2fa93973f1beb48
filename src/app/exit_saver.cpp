#include "app/exit_saver.h"

#include "core/ini_store.h"
#include "core/widgets/user_prompts.h"

QString ExitSaver::FailureText(const QStringList& paths) {
    return QStringLiteral("Не удалось сохранить:\n") + paths.join(u'\n');
}

bool ExitSaver::Run() {
    QStringList failed;
    const IniStore ini(paths_.settings);
    bool settingsSaved = SaveExitSettings(ini, steps_.CollectWindows());
    if (settingsSaved && openOptionsSave_)
        settingsSaved = openOptionsSave_();
    // Options are saved by the options window; keys still missing get what reading them gives, so
    // the file always names every key and reads back the same.
    if (settingsSaved && !HasEveryOption(ini))
        settingsSaved = SaveOptions(ini, LoadOptions(ini, paths_.downloadDefault));
    if (!settingsSaved)
        failed << paths_.settings;
    if (!steps_.SaveCurrentList(paths_.currentList))
        failed << paths_.currentList;
    if (!steps_.SaveVkLibrary())
        failed << steps_.VkLibraryPath();
    steps_.StopPlayback();
    steps_.RestoreVkStatus();

    QStringList unreported;
    for (const QString& path : failed) {
        if (!reported_.contains(path))
            unreported << path;
        reported_.insert(path);
    }
    if (!unreported.isEmpty())
        prompts_.Warning(nullptr, FailureText(unreported));
    return failed.isEmpty();
}
