/*
 * Checks TEngineModulesPreload against TEngineModules::EngineLoad. On the real folder, Wait
 * reports the core plus every add-on as mapped, twice in a row, and a later load still binds a
 * working API. On a folder whose core is a fake file, Wait reports zero and the load fails with an
 * error that names that file.
 */
#include "engine/engine_test_support.h"
#include "playback/engine_loader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

TEST(EnginePreload, MapsEveryModuleAndLeavesTheBindingToTheLoader) {
    TEngineModulesPreload preload(EngineModulesFolder());
    // The 1 counts the core file on top of the add-ons.
    EXPECT_EQ(preload.Wait(), 1 + static_cast<int>(std::size(TEngineModules::kAddonFiles)));
    EXPECT_EQ(preload.Wait(),
              1 + static_cast<int>(std::size(TEngineModules::kAddonFiles))); // a second wait is harmless

    TEngineModules modules;
    QString error;
    ASSERT_TRUE(modules.EngineLoad(EngineModulesFolder(), &error)) << error.toStdString();
    VornelEngine* engine = modules.Core()->engine_create();
    ASSERT_NE(engine, nullptr);
    modules.Core()->engine_destroy(engine);
}

TEST(EnginePreload, BrokenOrMissingModulesStillFailTheLoadWithTheirReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile fake(dir.filePath(QString::fromLatin1(TEngineModules::kCoreFile)));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // Text in place of a shared object makes mapping the core fail.
    fake.write("not a shared object");
    fake.close();

    TEngineModulesPreload preload(dir.path());
    EXPECT_EQ(preload.Wait(), 0);

    TEngineModules modules;
    QString error;
    EXPECT_FALSE(modules.EngineLoad(dir.path(), &error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(TEngineModules::kCoreFile))) << error.toStdString();
    EXPECT_FALSE(modules.IsLoaded());
}

} // namespace
