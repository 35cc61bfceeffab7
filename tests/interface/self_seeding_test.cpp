// A new target key seeded through "PrnDll" when that names this very library: seeded directly,
// without refilling the printer information of the fill that is running.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/sim_scenario.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "config/win_handles.h"
#include "support/test_support.h"

namespace {
typedef int (*PFN_Start)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, const BYTE*);
typedef int (*PFN_GetTimer)(DWORD, int*);
typedef int (*PFN_End)();
}  // namespace

// The outer fill names its own resource module (this program, polling period 7); a seeding that
// refilled the record would replace it with the driver's module (period 10).
TEST(SelfSeeding, OuterFillKeepsItsOwnResourceModule) {
    ScopedUserHive hive;
    PrivateDriver driver;
    ASSERT_TRUE(driver.Ready());
    driver.ReplaceSetupLine("REGENTER = DRIVER, \"LocalMonitoringTimer\"", "; no local period");
    ScopedPrinter printer(L"KV Test", driver.Name());
    ASSERT_TRUE(printer.Added());
    SimScenario sim(PrinterScenario(printer.Name(), "KV-1000", "channel = 4 0x0004\n"));
    // The package's own copy: the module that "PrnDll" names.
    UniqueModule library(LoadLibraryW((SampleDriverDir() + L"\\K_V6M0RD.dll").c_str()));
    ASSERT_TRUE(library);
    const auto start = ModuleProc<PFN_Start>(library.get(), "PrMonitoringStart");
    const auto timer = ModuleProc<PFN_GetTimer>(library.get(), "PrGetTimerValue");
    const auto end = ModuleProc<PFN_End>(library.get(), "PrMonitoringEnd");
    ASSERT_TRUE(start && timer && end);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_EQ(start(nullptr, printer.Name().c_str(), driver.Name().c_str(), L"LPT1:", L"KV-1000",
                    nullptr, self, nullptr),
              0);
    int network = -1;
    EXPECT_EQ(timer(0, &network), 7);
    // The new key was seeded by the library itself.
    CRegKey notify;
    EXPECT_TRUE(notify.Open(HKEY_CURRENT_USER,
                            L"Software\\KORVA\\VRO3\\VROData\\KVLTarget\\P0000000000000000\\Notify",
                            false, KEY_READ));
    EXPECT_EQ(end(), 0);
}
