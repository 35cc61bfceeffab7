// The export frame's refusals while the behaviour behind an export is missing or its inputs are
// bad.
#include <gtest/gtest.h>

#include "interface/exports.h"

// Calls the Pr exports in ways they must refuse and compares each refusal code, without starting a
// monitoring run or adding a printer. Nothing is set up, so the monitoring checks rely on no run
// being active in the process.
TEST(ExportFrame, MonitoringCallsWithoutARunRefuse) {
    DWORD channel = 0xFFFF;
    int network = 7;
    int out[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(PrGetStatus(0, &out[0], &out[1], &out[2], &out[3], &out[4]), 1);
    for (int value : out) EXPECT_EQ(value, 7);  // untouched
    EXPECT_EQ(PrGetChannel(&channel), 1);
    EXPECT_EQ(PrCheckModelID(), 0);
    EXPECT_EQ(PrGetTimerValue(4, &network), -1);
}

TEST(ExportFrame, OneShotQueryChecksItsArgumentsAndReleasesOnlyRealBuffers) {
    BYTE* buffer = nullptr;
    EXPECT_EQ(PrGetPrinterStatus(nullptr, &buffer), -50);
    EXPECT_EQ(PrGetPrinterStatus("", &buffer), -50);
    EXPECT_EQ(PrGetPrinterStatus("KV-1000", nullptr), -51);
    // The empty name is what gets reported, although the last argument is null too.
    EXPECT_EQ(PrGetPrinterStatus2(L"", &buffer, nullptr), -50);
    PrReleasePrinterStatus(nullptr);
    // GPTR gives fixed memory, so the handle is itself the buffer's address. The export takes
    // ownership here and the test must not free the block again.
    HGLOBAL block = GlobalAlloc(GPTR, 16);
    ASSERT_NE(block, nullptr);
    PrReleasePrinterStatus(static_cast<BYTE*>(block));
}

TEST(ExportFrame, EmptyNamesAreRefused) {
    EXPECT_EQ(PrSetRegDefaultValue(L"", L"D", L"P", L"M", nullptr), 1);
    EXPECT_EQ(PrReleaseRegistry(L"N", L"", L"P", L"M"), 1);
    EXPECT_EQ(PrMonitoringStart(nullptr, L"N", L"D", L"", L"M", nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(PrGetGoKorvaUrl(L"N", L"D", L"P", nullptr, 6, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(PrStartView(0, L"", L"D", L"P", L"M", nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(PrStartPreference(L"N", L"D", L"P", L"", nullptr, nullptr), 1);
    EXPECT_EQ(PrEntryIconDlg(L"", L"D", L"P", L"M"), -1);
}
