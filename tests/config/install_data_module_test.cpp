/*
 * Checks that machine-wide registry reads can be sent through the module K_HRDAT1.DLL and go back
 * to the registry once it is released. The binding belongs to one object shared by the whole
 * process, so it would leak from test to test if the fixture did not unbind after each. Binding
 * looks up a driver or printer name, which is why the sample package has to be installed first.
 * CRedirectRegKey then uses the module or the registry, depending on the binding and on the root
 * key.
 */
#include <gtest/gtest.h>

#include "config/install_data_module.h"
#include "config/redirect_reg_key.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "package_installer.h"
#include "sample_package.h"

namespace {

const std::wstring kDriverKey = std::wstring(regnames::kDriverKeyPrefix) + kSampleDriverName;

class InstallDataModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
    }
    void TearDown() override { Module().Unbind(); }
    static CInstallDataModule& Module() { return CInstallDataModule::Instance(); }
};

bool ModuleLoaded() {
    // GetModuleHandleW adds no reference, so asking does not keep the module loaded and the check
    // after Unbind stays honest.
    return GetModuleHandleW(L"K_HRDAT1.DLL") != nullptr;
}

}  // namespace

TEST_F(InstallDataModuleTest, BindsByDriverNameIgnoringCaseAndUnbinds) {
    EXPECT_EQ(Module().Bind(CInstallDataModule::kByDriverName, L"korva KV-1000 SERIES"), 1);
    EXPECT_TRUE(Module().IsRedirected());
    EXPECT_TRUE(ModuleLoaded());
    // While bound, the name is not judged at all: the same unknown driver gives -1 in
    // UnknownNamesFail. A result says something about a name only after Unbind.
    EXPECT_EQ(Module().Bind(CInstallDataModule::kByDriverName, L"No Such Driver"), 1);  // bound
    Module().Unbind();
    EXPECT_FALSE(Module().IsRedirected());
    EXPECT_FALSE(ModuleLoaded());
    Module().Unbind();  // not bound: nothing happens
}

TEST_F(InstallDataModuleTest, BindsByPrinterName) {
    ScopedPrinter printer;
    ASSERT_TRUE(printer.Added());
    EXPECT_EQ(Module().Bind(CInstallDataModule::kByPrinterName, printer.Name()), 1);
    EXPECT_TRUE(Module().IsRedirected());
}

TEST_F(InstallDataModuleTest, UnknownNamesFail) {
    EXPECT_EQ(Module().Bind(CInstallDataModule::kByDriverName, L"No Such Driver"), -1);
    EXPECT_EQ(Module().Bind(CInstallDataModule::kByPrinterName, UniqueName(L"No Printer")), -1);
    // The driver name is valid here, so the failure comes from the unknown kind 7.
    EXPECT_EQ(Module().Bind(7, kSampleDriverName), -1);
    EXPECT_FALSE(Module().IsRedirected());
    // Without a module OpenKey gives an error and does not turn to the registry; reading directly
    // is left to CRedirectRegKey.
    EXPECT_EQ(Module().OpenKey(HKEY_LOCAL_MACHINE, L"Software", KEY_READ, nullptr),
              ERROR_INVALID_FUNCTION);
}

// The module answers from a store of its own (KV_HRDAT_ROOT) whose values differ from the
// registry's, so that a read through the module cannot pass for a direct one.
TEST_F(InstallDataModuleTest, RedirectedKeyReadsMachineValuesThroughTheModule) {
    const std::wstring store = L"Software\\KVTestHrdat\\" + UniqueName(L"store");
    {
        // The inner block closes the key before the module reads the store and before the tree is
        // deleted.
        CRegKey own;
        ASSERT_TRUE(own.Open(HKEY_LOCAL_MACHINE, store + L"\\" + kDriverKey, true));
        own.WriteSz(regnames::kModelID, L"KV-MODULE");
        own.WriteDword(regnames::kQxApiVersion, 9);
    }
    // Set before Bind loads the module, so the module finds the test's store from the start.
    SetEnvironmentVariableW(L"KV_HRDAT_ROOT", store.c_str());
    const struct {
        bool redirected;
        const wchar_t* model;
        DWORD version;
    } cases[] = {{false, L"KV-1000", 1}, {true, L"KV-MODULE", 9}};
    // The direct case has to come first: the binding made for the second one lasts until TearDown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirected ? "redirected" : "direct");
        if (c.redirected) {
            ASSERT_EQ(Module().Bind(CInstallDataModule::kByDriverName, kSampleDriverName), 1);
        }
        CRedirectRegKey key;
        ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, kDriverKey));
        EXPECT_EQ(key.IsRedirected(), c.redirected);
        EXPECT_EQ(key.ReadSz(regnames::kModelID), c.model);
        EXPECT_EQ(key.ReadDword(regnames::kQxApiVersion, 0), c.version);
        EXPECT_EQ(key.ReadDword(L"Missing", 77), 77u);
        EXPECT_EQ(key.ReadSz(L"Missing"), L"");
        CRedirectRegKey missing;
        EXPECT_FALSE(missing.Open(HKEY_LOCAL_MACHINE, L"Software\\KORVA\\NoSuchKey"));
        // A key that failed to open still answers with the caller's default, so callers may read
        // without checking Open.
        EXPECT_EQ(missing.ReadDword(L"x", 5), 5u);
    }
    SetEnvironmentVariableW(L"KV_HRDAT_ROOT", nullptr);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, store.c_str());
}

TEST_F(InstallDataModuleTest, ModuleServesOnlyTheMachineRoot) {
    ASSERT_EQ(Module().Bind(CInstallDataModule::kByDriverName, kSampleDriverName), 1);
    HKEY key = nullptr;
    EXPECT_NE(Module().OpenKey(HKEY_CURRENT_USER, L"Software", KEY_READ, &key), ERROR_SUCCESS);
    // A refused root must leave the handle null, so the caller has nothing to close.
    EXPECT_EQ(key, nullptr);
    // The other roots still go to the registry directly.
    CRedirectRegKey user;
    EXPECT_TRUE(user.Open(HKEY_CURRENT_USER, L"Software"));
    EXPECT_FALSE(user.IsRedirected());

    // Reserved ordinals answer with an error result.
    HMODULE module = GetModuleHandleW(L"K_HRDAT1.DLL");
    ASSERT_NE(module, nullptr);
    // MAKEINTRESOURCEA passes the number in place of a name, which is how GetProcAddress looks up
    // by ordinal. These entries have to exist and be callable without arguments, yet never report
    // success.
    for (int ordinal : {1, 2, 3, 5, 6, 8, 9, 10, 12, 20}) {
        auto proc = reinterpret_cast<LONG(WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
        ASSERT_NE(proc, nullptr) << ordinal;
        EXPECT_NE(proc(), ERROR_SUCCESS) << ordinal;
    }
    // Ordinal 21 has to be absent, so the exports may not grow past 20 unnoticed.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(21)), nullptr);
}
