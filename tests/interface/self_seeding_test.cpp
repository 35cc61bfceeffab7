// A new target key seeded through "PrnDll" when that names this very library: seeded directly,
// without refilling the printer information of the fill that is running.
#include <gtest/gtest.h>

#include <windows.h>

#include "comm/sim_scenario.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "config/win_handles.h"
#include "support/test_support.h"

namespace {
typedef int (*PFN_Start)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, const BYTE*);
typedef int (*PFN_GetTimer)(DWORD, int*);
typedef int (*PFN_End)();
}  // namespace

TEST(SelfSeeding, OuterFillKeepsItsOwnResourceModule) {
    ScopedUserHive hive;
    ScopedPrinter printer;
    ASSERT_TRUE(printer.Added());
    SimScenario sim(PrinterScenario(printer.Name(), "KV-1000", "channel = 4 0x0004\n"));
    // The package's own copy: the module that "PrnDll" names.
    UniqueModule library(LoadLibraryW((SampleDriverDir() + L"\\K_V6M0RD.dll").c_str()));
    ASSERT_TRUE(library);
    const auto start = ModuleProc<PFN_Start>(library.get(), "PrMonitoringStart");
    const auto timer = ModuleProc<PFN_GetTimer>(library.get(), "PrGetTimerValue");
    const auto end = ModuleProc<PFN_End>(library.get(), "PrMonitoringEnd");
    ASSERT_TRUE(start && timer && end);
    ASSERT_EQ(start(nullptr, printer.Name().c_str(), L"KORVA KV-1000 Series", L"LPT1:", L"KV-1000",
                    nullptr, nullptr, nullptr),
              0);
    int network = -1;
    EXPECT_GT(timer(0, &network), 0);
    // The new key was seeded by the library itself.
    CRegKey notify;
    EXPECT_TRUE(notify.Open(HKEY_CURRENT_USER,
                            L"Software\\KORVA\\VRO3\\VROData\\KVLTarget\\P0000000000000000\\Notify",
                            false, KEY_READ));
    EXPECT_EQ(end(), 0);
}
