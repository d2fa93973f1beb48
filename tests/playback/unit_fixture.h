#pragma once

#include "engine/engine_test_support.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// One loaded set of engine modules for the whole program.
inline TEngineModules& SharedEngineModules() {
    static TEngineModules* modules = [] {
        auto* loaded = new TEngineModules(); // kept to the end: modules are never unloaded
        QString error;
        if (!loaded->EngineLoad(enginetest::EngineModulesFolder(), &error))
            ADD_FAILURE() << error.toStdString();
        return loaded;
    }();
    return *modules;
}

// The shared modules, a fresh engine unit and folder per test.
class UnitTest : public testing::Test {
protected:
    static TEngineModules& Modules() { return SharedEngineModules(); }
    void SetUp() override {
        ASSERT_TRUE(Modules().IsLoaded());
        ASSERT_TRUE(dir_.isValid());
        unit_ = std::make_unique<TEngineUnit>(Modules());
        core_ = Modules().Core();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Tone(const QString& name, double seconds, int freq = 440) {
        const QString path = Path(name);
        EXPECT_TRUE(enginetest::MakeWithFfmpeg(QStringLiteral("sine=f=%1:d=%2").arg(freq).arg(seconds), path,
                                               {QStringLiteral("-ac"), QStringLiteral("2")}));
        return path;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TEngineUnit> unit_;
    const VornelEngineCoreApi* core_ = nullptr;
};
