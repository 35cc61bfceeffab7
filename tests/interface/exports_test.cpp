// Build guards on the shipped DLL as a host loads it, and the export frame's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "config/sample_package.h"
#include "config/win_handles.h"
#include "pe_info.h"
#include "support/test_support.h"

namespace {

// Loads the built DLL from the test directory and inspects it from outside, through its export and
// import tables and one real call. The export list here is the contract with hosts: a name added
// to or dropped from the DLL has to change here as well. The last test covers state that is fixed
// at load time, so it must write the registry value before loading and read the log after the
// call.
const std::set<std::string> kExpectedExports = {"PrSetRegDefaultValue",
                                                "PrReleaseRegistry",
                                                "PrMonitoringStart",
                                                "PrGetChannel",
                                                "PrCheckModelID",
                                                "PrGetStatus",
                                                "PrMonitoringEnd",
                                                "PrGetTimerValue",
                                                "PrStartPreference",
                                                "PrStartView",
                                                "PrDocumentProperties",
                                                "PrIconInstall",
                                                "PrDisplaySpoolJob",
                                                "PrBrusalPopUp",
                                                "PrSmrtBrusalPopUp",
                                                "PrBrusSameDrvs",
                                                "PrPackagePopUp",
                                                "PrBuyInkMsgDlg",
                                                "PrKvPromoMsgDlg",
                                                "PrGetGoKorvaUrl",
                                                "PrEntryIconDlg",
                                                "PrGetPrinterStatus",
                                                "PrGetPrinterStatus2",
                                                "PrReleasePrinterStatus",
                                                "PrCheckGenuineCartridgeA",
                                                "PrCheckGenuineCartridgeW",
                                                "PrGetVroSpec",
                                                "PrGetStaticInkInfo",
                                                "PrGetInkStatus",
                                                "PrGetInkStatusEx",
                                                "PrGetVroMonitorTimer",
                                                "PrGetInkName"};

// Uses the full path, so the copy beside the test program is loaded and not one found on the
// search path. The result is empty when loading fails, so callers assert on it; otherwise the
// module is released when the returned owner goes out of scope.
UniqueModule LoadLibraryUnderTest() {
    return UniqueModule(LoadLibraryW((TestBinDir() + L"K_V6M0RD.dll").c_str()));
}

// The caller supplies the function type and nothing checks it against the real export, so a wrong
// signature shows up only when called. Going through void* avoids compiler warnings about casting
// between unrelated function types. A missing export comes back as null.
template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

TEST(DllExports, ExactlyThe32NamesAndEachResolves) {
    UniqueModule dll = LoadLibraryUnderTest();
    ASSERT_TRUE(dll) << "K_V6M0RD.dll did not load";
    auto names = ModuleExportNames(dll.get());
    std::set<std::string> actual(names.begin(), names.end());
    // Counted on the raw list, because the set would merge a name that appeared twice.
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(actual, kExpectedExports);
    for (const auto& name : kExpectedExports) {
        // GetProcAddress matches the exact spelling, so a decorated name such as one ending in
        // "@4" would not resolve.
        EXPECT_NE(GetProcAddress(dll.get(), name.c_str()), nullptr) << name;
    }
}

TEST(DllExports, ImportsOnlyWindowsSystemDlls) {
    UniqueModule dll = LoadLibraryUnderTest();
    ASSERT_TRUE(dll);
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    auto imports = ModuleImportNames(dll.get());
    // With an empty list the loop below would pass without checking anything.
    EXPECT_FALSE(imports.empty());
    for (const auto& name : imports) {
        std::string lower(name);
        // Import names keep whatever letter case the linker wrote. The unsigned char parameter
        // matters because tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The compiler's runtime libraries are ruled out by name, since a copy lying in the system
        // directory would get past the file check below.
        EXPECT_EQ(lower.find("libstdc++"), std::string::npos) << name;
        EXPECT_EQ(lower.find("libgcc"), std::string::npos) << name;
        EXPECT_EQ(lower.find("winpthread"), std::string::npos) << name;
        std::wstring path = std::wstring(system) + L"\\" + std::wstring(name.begin(), name.end());
        EXPECT_TRUE(FileExists(path)) << name << " is not a system DLL";
    }
}

TEST(DllExports, TraceSwitchIsReadWhenTheLibraryLoads) {
    const std::wstring log = TraceLogPath();
    DeleteFileW(log.c_str());
    // In this process's own user hive: a switch in the shared one would turn the trace on for
    // every test program that starts meanwhile.
    ScopedUserHive hive;
    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Korva\\VRO3", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    UniqueHKey key(raw);
    DWORD on = 1;
    RegSetValueExW(key.get(), L"log", 0, REG_DWORD, reinterpret_cast<BYTE*>(&on), sizeof(on));
    {
        UniqueModule dll = LoadLibraryUnderTest();
        RegDeleteValueW(key.get(), L"log");  // read once at load: deleting it now changes nothing
        ASSERT_TRUE(dll);
        auto check = Export<int (*)()>(dll.get(), "PrCheckModelID");
        ASSERT_NE(check, nullptr);
        // The result does not matter here; the call is made for the trace line it leaves.
        check();
    }
    std::string bytes = ReadFileBytes(log);
    DeleteFileW(log.c_str());
    ASSERT_GE(bytes.size(), 2u);
    // The text starts after two leading bytes and is read as two-byte characters: 36 bytes in the
    // file give (36 - 2) / 2 = 17 characters. The size check above keeps the subtraction from
    // wrapping round on an empty or missing log.
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_NE(text.find(L"PrCheckModelID()\n"), std::wstring::npos);
}
