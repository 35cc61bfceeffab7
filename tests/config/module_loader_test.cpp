// Outside modules named by driver data are never taken from the current folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "config/module_loader.h"
#include "config/win_handles.h"
#include "support/sim_scenario.h"
#include "support/test_support.h"

namespace {

// A module planted in a folder of its own, which becomes the current folder.
class PlantedModule : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring tag = std::to_wstring(GetCurrentProcessId());
        m_strFolder = std::wstring(temp) + L"kvplant_" + tag;
        m_strName = L"kvplant" + tag + L".dll";
        CreateDirectoryW(m_strFolder.c_str(), nullptr);
        CreateDirectoryW((m_strFolder + L"\\sub").c_str(), nullptr);
        const std::wstring source = PackageModulePath(L"K_HRDAT1.DLL");
        ASSERT_TRUE(CopyFileW(source.c_str(), (m_strFolder + L"\\" + m_strName).c_str(), FALSE));
        ASSERT_TRUE(
            CopyFileW(source.c_str(), (m_strFolder + L"\\sub\\" + m_strName).c_str(), FALSE));
        GetCurrentDirectoryW(MAX_PATH, m_szOldDir);
        ASSERT_TRUE(SetCurrentDirectoryW(m_strFolder.c_str()));
    }
    void TearDown() override {
        SetCurrentDirectoryW(m_szOldDir);
        DeleteFileW((m_strFolder + L"\\sub\\" + m_strName).c_str());
        DeleteFileW((m_strFolder + L"\\" + m_strName).c_str());
        RemoveDirectoryW((m_strFolder + L"\\sub").c_str());
        RemoveDirectoryW(m_strFolder.c_str());
    }

    std::wstring m_strFolder, m_strName;
    wchar_t m_szOldDir[MAX_PATH] = {};
};

}  // namespace

TEST_F(PlantedModule, RelativeNamesNeverComeFromTheCurrentFolder) {
    // The plain search would take the planted file: the hole that the loader closes.
    {
        UniqueModule plain(LoadLibraryW(m_strName.c_str()));
        ASSERT_TRUE(plain) << "the planted module is not found by the plain search";
    }
    ASSERT_EQ(GetModuleHandleW(m_strName.c_str()), nullptr);
    for (const std::wstring& name :
         {m_strName, L".\\" + m_strName, L"sub\\" + m_strName, L"sub/" + m_strName}) {
        UniqueModule module(LoadOutsideModule(name));
        EXPECT_FALSE(module) << std::string(name.begin(), name.end());
    }
    // A full path is taken as it stands.
    UniqueModule full(LoadOutsideModule(m_strFolder + L"\\" + m_strName));
    EXPECT_TRUE(full);
}

TEST(ModuleLoader, FullPathsAndEmptyNames) {
    EXPECT_TRUE(IsFullPath(L"C:\\x\\y.dll"));
    EXPECT_TRUE(IsFullPath(L"c:/x.dll"));
    EXPECT_TRUE(IsFullPath(L"\\\\server\\share\\x.dll"));
    EXPECT_FALSE(IsFullPath(L"x.dll"));
    EXPECT_FALSE(IsFullPath(L"C:x.dll"));
    EXPECT_FALSE(IsFullPath(L"\\x.dll"));
    EXPECT_FALSE(IsFullPath(L""));
    EXPECT_EQ(LoadOutsideModule(L""), nullptr);
    // A system module by its plain name still loads from the system folder.
    UniqueModule system(LoadOutsideModule(L"version.dll"));
    EXPECT_TRUE(system);
}
