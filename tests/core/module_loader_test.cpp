/*
 * Tests LoadModule and LoadedModule against a small shared library whose path comes from the
 * VORNEL_TEST_MODULE_PATH macro. A load succeeds only when every listed symbol is present, and a
 * failure can explain itself through the optional error string. A LoadedModule can be moved and
 * unloaded.
 */
#include "core/module_loader.h"

#include <gtest/gtest.h>

namespace {

const std::string kModule = VORNEL_TEST_MODULE_PATH;

} // namespace

TEST(ModuleLoader, LoadsAModuleWithEveryRequiredSymbol) {
    std::string error;
    LoadedModule module = LoadModule(kModule, {"VornelTestAnswer", "VornelTestOther"}, &error);
    ASSERT_TRUE(module.IsLoaded()) << error;
    // Symbol returns an untyped address, so it is cast to the function's type before the call.
    auto answer = reinterpret_cast<int (*)()>(module.Symbol("VornelTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(module.Symbol("NoSuchSymbol"), nullptr);

    // Moving leaves the source unloaded; after Unload, Symbol gives null.
    LoadedModule moved = std::move(module);
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    moved.Unload();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.Symbol("VornelTestAnswer"), nullptr);
}

TEST(ModuleLoader, MissingSymbolOrFileFailsWithAReason) {
    std::string error;
    LoadedModule module = LoadModule(kModule, {"VornelTestAnswer", "Get_Tag2List"}, &error);
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_NE(error.find("Get_Tag2List"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(LoadModule("/no/such/Module.so", {}, &error).IsLoaded());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(LoadModule("", {"x"}).IsLoaded());
}
