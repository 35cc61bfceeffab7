// The plain-name fallback must never take the communication library from the current folder.
#include <gtest/gtest.h>

#include "comm/qx_api.h"
#include "support/test_support.h"

TEST(QxBindingSearchPath, CurrentFolderDoesNotSupplyTheLibrary) {
    const std::wstring planted = TestBinDir() + L"..\\qx_incomplete";
    ASSERT_TRUE(FileExists(planted + L"\\QXAPI.DLL"));
    ASSERT_TRUE(SetCurrentDirectoryW(planted.c_str()));
    CQxApi api;
    EXPECT_FALSE(api.IsEnable());
    EXPECT_EQ(GetModuleHandleW(L"QXAPI.DLL"), nullptr);
}
