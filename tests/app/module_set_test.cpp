#include "app/module_set.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kModules = QStringLiteral(VORNEL_TEST_BIN_DIR "/Modules/");

// A modules folder holding links to the built modules named, and nothing else.
QString FolderWith(const QTemporaryDir& dir, const QStringList& parts) {
    for (const QString& part : parts)
        EXPECT_TRUE(QFile::link(kModules + part, dir.filePath(part))) << part.toStdString();
    return dir.path() + u'/';
}

} // namespace

TEST(ModuleSet, TheBuiltModulesLoadComplete) {
    const ModuleSet set = LoadModuleSet(kModules);
    EXPECT_TRUE(set.Complete()) << set.failures.join(u'\n').toStdString();
    EXPECT_TRUE(set.engine && set.netvora && set.lorvane);
}

// Loading stops at the first missing module, and the reason names it.
TEST(ModuleSet, EachMissingModuleIsNamedWithItsReason) {
    const struct {
        QStringList present;
        QString named;
    } cases[] = {
        {{}, QStringLiteral("Engine: ")},
        {{"Engine"}, QStringLiteral("Netvora.so: ")},
        {{"Engine", "Netvora.so"}, QStringLiteral("Lorvane.so: ")},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const ModuleSet set = LoadModuleSet(FolderWith(dir, c.present));
        ASSERT_EQ(set.failures.size(), 1) << c.named.toStdString();
        EXPECT_TRUE(set.failures[0].startsWith(c.named)) << set.failures[0].toStdString();
        EXPECT_GT(set.failures[0].size(), c.named.size()); // a reason follows the name
        EXPECT_TRUE(CriticalLoadText(set.failures).endsWith(set.failures[0]));
    }
}
