// Runs from a folder of its own whose "QXAPI.DLL" lacks one export.
#include <gtest/gtest.h>

#include "comm/qx_api_base.h"
#include "comm/qx_api_channel.h"

// A library that lacks one export counts as not bound at all: each wrapper gives its own failure
// value, which is an empty string, kQxNotBound or -1, and the library's call counter stays at
// zero.
TEST(QxBindingIncomplete, MissingExportLeavesTheBindingOffAndCallsNothing) {
    const std::wstring name = L"Any Printer";
    {
        CQxApiChannel channel(1, name.c_str(), 4, kModeMaskStatus);
        EXPECT_FALSE(channel.IsEnable());
        EXPECT_FALSE(channel.IsSelected());
        EXPECT_EQ(channel.QXGetDeviceID(1, &name), L"");
        int size = 0;
        EXPECT_EQ(channel.QXGetStatus(1, nullptr, &size), kQxNotBound);
        EXPECT_EQ(CQxApiBase::Instance().QXGetAvailableChannel(1, &name), -1);
        // Without this check the failure values above would also pass if no library had been
        // found, which is a different case.
        HMODULE fake = GetModuleHandleW(L"QXAPI.DLL");
        ASSERT_NE(fake, nullptr) << "the plain-name fallback did not load the module";
        auto count = reinterpret_cast<int (*)()>(
            reinterpret_cast<void*>(GetProcAddress(fake, "FakeCallCount")));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count(), 0);
    }
}
