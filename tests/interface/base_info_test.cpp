// The printer information record on the installed sample package.
#include <gtest/gtest.h>

#include <cstdio>

#include "config/res_path.h"
#include "config/sample_package.h"
#include "interface/base_info.h"
#include "support/test_support.h"

namespace {

const wchar_t kDriver[] = L"KORVA KV-1000 Series";

void WriteFile(const std::wstring& path, const std::string& text) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

class BaseInfoTest : public ::testing::Test {
  protected:
    ScopedUserHive m_hive;
    ScopedPrinter m_printer;
    CBaseInfo m_info;
};

}  // namespace

TEST_F(BaseInfoTest, FillsEverythingFromTheDriversFiles) {
    ASSERT_TRUE(m_printer.Added());
    // The interface module is made to name a module of its own, which the data file's
    // language list would never find.
    const std::wstring own = TestBinDir() + L"resown_" + std::to_wstring(GetCurrentProcessId());
    const std::wstring ownModule = own + L".dll", ownIni = own + L".ini";
    ASSERT_TRUE(
        CopyFileW((SampleDriverDir() + L"\\K_VRES1E.DLL").c_str(), ownModule.c_str(), FALSE));
    WriteFile(ownIni, "[User Mode Printer Driver Information]\r\nVRO3UIRESModuleI=" +
                          std::string(ownModule.begin(), ownModule.end()) + "\r\n");
    SetEnvironmentVariableW(L"KV_LMW_INI", ownIni.c_str());
    int created = -5;
    ASSERT_EQ(m_info.SetPrinterInformation(m_printer.Name().c_str(), kDriver, L"LPT1:", L"KV-1000",
                                           nullptr, nullptr, &created),
              1);
    const std::wstring dir = SampleDriverDir();
    EXPECT_EQ(m_info.DatFileName(), SampleModelDataFile());
    // The interface module answers first.
    EXPECT_EQ(m_info.ResourceName(), ownModule);
    EXPECT_EQ(m_info.InstallPath(), dir + L"\\");
    EXPECT_EQ(m_info.BmpResName(), dir + L"\\K_VBMP1.DLL");
    EXPECT_EQ(m_info.UtilityDllName(), dir + L"\\K_VUTL1.DLL");
    EXPECT_EQ(m_info.VroDriverKey(), std::wstring(L"Software\\KORVA\\VRO3\\Driver\\") + kDriver);
    EXPECT_EQ(m_info.CurrentUserKey().rfind(L"Software\\KORVA\\VRO3\\VROData\\KVLTarget\\P", 0), 0u)
        << m_info.CurrentUserKey();
    EXPECT_EQ(created, 1);  // a new target key reports its creation
    SetEnvironmentVariableW(L"KV_LMW_INI", nullptr);
    DeleteFileW(ownIni.c_str());
    DeleteFileW(ownModule.c_str());
}

TEST_F(BaseInfoTest, ValidityFollowsWhatWasFound) {
    // Explicit paths: complete without any look-up, even for an unknown driver's printer.
    EXPECT_EQ(m_info.SetPrinterInformation(L"Nowhere", kDriver, L"LPT9:", L"KV-1000",
                                           L"C:\\x\\model.dat", L"C:\\x\\res.dll", nullptr),
              1);
    EXPECT_EQ(m_info.ResourceName(), L"C:\\x\\res.dll");
    // No profile for an unknown model: names set, and nothing of the earlier fill survives.
    EXPECT_EQ(m_info.SetPrinterInformation(L"Nowhere", kDriver, L"LPT9:", L"NO-SUCH-MODEL", nullptr,
                                           nullptr, nullptr),
              0);
    EXPECT_EQ(m_info.DatFileName(), L"");
    EXPECT_EQ(m_info.ResourceName(), L"");
    EXPECT_EQ(m_info.IsEnablePrnInfo(), 0);
    // A missing name fails the whole fill.
    for (const auto& names : {std::vector<const wchar_t*>{L"", kDriver, L"LPT1:", L"KV-1000"},
                              {L"P", L"", L"LPT1:", L"KV-1000"},
                              {L"P", kDriver, nullptr, L"KV-1000"},
                              {L"P", kDriver, L"LPT1:", L""}}) {
        EXPECT_EQ(m_info.SetPrinterInformation(names[0], names[1], names[2], names[3], nullptr,
                                               nullptr, nullptr),
                  -1);
        EXPECT_EQ(m_info.IsEnablePrnInfo(), -1);
    }
}

TEST(ResDllLookup, LanguageChoiceAndFallbacks) {
    const std::wstring dir = TestBinDir();
    const std::wstring dat = dir + L"resdll_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
    const std::wstring de = L"resdll_de_" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    const std::wstring en = L"resdll_en_" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    WriteFile(dat, "[Language]\nDE=07,01\nEN=09,01\nXX=0C,01\n[DE]\nResDll=" + narrow(de) +
                       "\n[EN]\nResDll=" + narrow(en) + "\n[XX]\nResDll=\n");
    WriteFile(dir + en, "x");
    std::wstring name;
    // German is chosen for Swiss German but its module is missing: English is used.
    EXPECT_EQ(LookupResDll(dat, 0x0807, &name), 0);
    EXPECT_EQ(name, en);
    WriteFile(dir + de, "x");
    EXPECT_EQ(LookupResDll(dat, 0x0807, &name), 0);
    EXPECT_EQ(name, de);
    EXPECT_EQ(LookupResDll(dat, 0x0411, &name), 0);  // no Japanese entry: English
    EXPECT_EQ(name, en);
    DeleteFileW((dir + en).c_str());
    DeleteFileW((dir + de).c_str());
    EXPECT_EQ(LookupResDll(dat, 0x040C, &name), kResDllEmpty);  // French names no file
    EXPECT_EQ(LookupResDll(dat, 0x0409, &name), kResDllNotFound);
    EXPECT_EQ(LookupResDll(dir + L"missing.dat", 0x0409, &name), kResDllNotFound);
    DeleteFileW(dat.c_str());
}
