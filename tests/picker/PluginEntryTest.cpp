// The module's side of the plug-in boundary, through the built module as a
// host opens it: it declares the interface it was built against, and its
// entry takes only services of that interface.

#include "platform/PickerPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace tintaro::platform {
namespace {

class BuiltModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path module = std::filesystem::absolute(TINTARO_PICKER_MODULE);
        // As a host opens it; never closed, as a host never closes it.
        handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(handle, nullptr) << dlerror();
        declared = static_cast<const PickerPluginABI*>(dlsym(handle, pickerPluginABIName));
        entry = reinterpret_cast<PickerClassEntry>(dlsym(handle, pickerClassEntryName));
        ASSERT_NE(declared, nullptr);
        ASSERT_NE(entry, nullptr);
    }

    void* handle = nullptr;
    const PickerPluginABI* declared = nullptr;
    PickerClassEntry entry = nullptr;
};

TEST_F(BuiltModule, DeclaresTheInterfaceItWasBuiltAgainst)
{
    EXPECT_EQ(declared->abiVersion, pickerPluginABIVersion);
    EXPECT_EQ(declared->hostServicesSize, sizeof(HostServices));
    EXPECT_EQ(declared->pickerClassSize, sizeof(PickerClass));
}

TEST_F(BuiltModule, TakesOnlyServicesOfItsOwnInterface)
{
    struct Row {
        const char* why;
        std::function<void(HostServices&)> change;
        bool taken;
    };
    const Row rows[] = {
        {"this build's", [](HostServices&) {}, true},
        {"another version", [](HostServices& services) { ++services.abiVersion; }, false},
        {"an older version", [](HostServices& services) { services.abiVersion = 0; }, false},
        {"larger", [](HostServices& services) { services.size += sizeof(void*); }, false},
        {"smaller", [](HostServices& services) { services.size -= sizeof(void*); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HostServices services;
        row.change(services);
        const PickerClass* offered = entry("Tintaro", &services);
        EXPECT_EQ(offered != nullptr, row.taken);
        if (offered) {
            EXPECT_STREQ(offered->name, "Tintaro");
            EXPECT_NE(offered->create, nullptr);
        }
    }
    EXPECT_EQ(entry("Tintaro", nullptr), nullptr) << "no services at all";
    HostServices services;
    EXPECT_EQ(entry("Rainbow", &services), nullptr) << "a class the module does not have";
    EXPECT_EQ(entry(nullptr, &services), nullptr) << "no class name";
}

} // namespace
} // namespace tintaro::platform
