// The spooler's printer list while other processes add and delete printers.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "config/spooler_printers.h"
#include "package_installer.h"
#include "sample_package.h"

// Wine's list fails now and then while a printer goes away meanwhile; that must not read as a
// spooler without printers.
TEST(SpoolerPrinters, ListIsNeverEmptyWhileOtherPrintersComeAndGo) {
    ScopedPrinter staying(L"KV List");
    ASSERT_TRUE(staying.Added());
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop) {
            ScopedPrinter passing(L"KV Passing");
            Sleep(20);
        }
    });
    int empty = 0;
    for (int i = 0; i < 40; ++i) {
        if (EnumSpoolerPrinters().empty()) ++empty;
    }
    stop = true;
    churn.join();
    EXPECT_EQ(empty, 0);

    const std::optional<SpoolerPrinter> found = FindSpoolerPrinter(staying.Name());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->strPrinterName, staying.Name());
    EXPECT_EQ(found->strDriverName, kSampleDriverName);
    EXPECT_EQ(found->strPortName, L"LPT1:");
    EXPECT_FALSE(FindSpoolerPrinter(L"KV no such printer").has_value());
}
