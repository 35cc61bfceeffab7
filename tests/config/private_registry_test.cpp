/*
 * Checks how driver settings are found and read: from a printer or driver name to the driver's
 * files, then to values in the data file, the setup file and the model data file. The fixture
 * installs the sample package first and keeps its driver directory, from which the expected paths
 * are built. Tests that need special content or a held file write an INI file of their own in the
 * temp folder, so the installed sample is only read here. Lookups that fail are covered as closely
 * as those that succeed, because callers see them as empty strings, kPrivateRegMissing or per-key
 * defaults.
 */
#include <gtest/gtest.h>

#include <thread>

#include "config/driver_files.h"
#include "config/model_data_file.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "package_installer.h"
#include "sample_package.h"

namespace {

const std::wstring kDriver = kSampleDriverName;
const std::wstring kDriverKey = std::wstring(regnames::kDriverKeyPrefix) + kSampleDriverName;

// SetUp runs before each test, but the package is installed once per process. A failed ASSERT in
// SetUp makes gtest skip the test body, so the bodies can rely on the package and on m_strDir.
class PrivateRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(EnsureSamplePackage(&error)) << error.c_str();
        m_strDir = SampleDriverDir();
    }
    std::wstring m_strDir;
};

}  // namespace

TEST_F(PrivateRegistryTest, DriverFilesThroughTheSpooler) {
    ScopedPrinter printer;
    ASSERT_TRUE(printer.Added());
    DriverFiles byPrinter;
    ASSERT_TRUE(FindDriverFilesByPrinter(printer.Name(), &byPrinter));
    EXPECT_EQ(lstrcmpiW(byPrinter.strDriverDir.c_str(), m_strDir.c_str()), 0);
    EXPECT_EQ(lstrcmpiW(byPrinter.strDataFile.c_str(), (m_strDir + L"\\KVD1000.INI").c_str()), 0);
    EXPECT_EQ(
        lstrcmpiW(SetupDataFilePath(byPrinter).c_str(), (m_strDir + L"\\KVS1000.INF").c_str()), 0);
    EXPECT_EQ(GetPrinterDriverName(printer.Name()), kDriver);

    DriverFiles byDriver;
    ASSERT_TRUE(FindDriverFilesByDriver(kDriver, false, &byDriver));
    // Both lookups must give the identical string, letter case included, whichever way the driver
    // was reached.
    EXPECT_EQ(byDriver.strDataFile, byPrinter.strDataFile);
    // Exact match for the private registry, letter case ignored for the install-data module.
    EXPECT_FALSE(FindDriverFilesByDriver(L"korva kv-1000 series", false, &byDriver));
    EXPECT_TRUE(FindDriverFilesByDriver(L"korva kv-1000 series", true, &byDriver));
    EXPECT_FALSE(FindDriverFilesByPrinter(UniqueName(L"No Such Printer"), &byDriver));
    EXPECT_FALSE(FindDriverFilesByDriver(L"No Such Driver", true, &byDriver));
    // byDriver was last filled by the lookup that ignores case. The two failed lookups since then
    // must have left it usable, or this value would come back empty.
    EXPECT_EQ(ReadDriverInfoValue(byDriver, kInstallDataModuleKey), L"K_HRDAT1.DLL");
}

TEST_F(PrivateRegistryTest, DriverInfoNamesLongerThanTheFormatAllowsAreRefused) {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    DriverFiles files;
    files.strDataFile = std::wstring(dir) + UniqueName(L"kvdrv") + L".INI";
    // These are the two sides of the limit: 63 characters are returned whole, 64 are refused. A
    // refused value reads as empty, just like a missing one, and is never cut to fit.
    const std::wstring fits(63, L'a');
    const std::wstring tooLong(64, L'b');
    WritePrivateProfileStringW(kDriverInfoSection, L"Fits", fits.c_str(),
                               files.strDataFile.c_str());
    WritePrivateProfileStringW(kDriverInfoSection, L"TooLong", tooLong.c_str(),
                               files.strDataFile.c_str());
    EXPECT_EQ(ReadDriverInfoValue(files, L"Fits"), fits);
    EXPECT_EQ(ReadDriverInfoValue(files, L"TooLong"), L"");
    EXPECT_EQ(ReadDriverInfoValue(files, L"Missing"), L"");
    DeleteFileW(files.strDataFile.c_str());
}

// Wine's spooler holds every driver file of a driver unshared for a moment whenever a process
// asks for the driver's information; a read meeting that must not take the value for missing.
TEST_F(PrivateRegistryTest, DriverInfoValueOfAFileHeldForAMomentIsReadOnceItIsFree) {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    DriverFiles files;
    files.strDataFile = std::wstring(dir) + UniqueName(L"kvheld") + L".INI";
    ASSERT_TRUE(WritePrivateProfileStringW(kDriverInfoSection, L"SADatI", L"KVS1000.INF",
                                           files.strDataFile.c_str()));
    // With the section, key and value all null, this call flushes the cached INI data, so the text
    // is on disk before the file is opened unshared.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, files.strDataFile.c_str());
    // Sharing 0 shuts out other readers. The file is opened here and not in the thread, so the
    // read below surely begins while it is held.
    UniqueFile held(CreateFileW(files.strDataFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    // The thread uses held by reference, so it must be joined before held goes out of scope.
    std::thread release([&held] {
        Sleep(150);
        held.reset();
    });
    EXPECT_EQ(ReadDriverInfoValue(files, L"SADatI"), L"KVS1000.INF");
    release.join();
    // A key that is not there is still answered at once.
    const DWORD start = GetTickCount();
    EXPECT_EQ(ReadDriverInfoValue(files, L"Missing"), L"");
    // Waiting is meant for a file that is held, not for a key that is absent; 500 ms separates the
    // two. The unsigned subtraction stays right when the tick count wraps around.
    EXPECT_LT(GetTickCount() - start, 500u);
    DeleteFileW(files.strDataFile.c_str());
}

TEST_F(PrivateRegistryTest, ValuesOfTheSampleSetupFile) {
    ScopedPrinter printer;
    ASSERT_TRUE(printer.Added());
    // An empty printer name makes the lookup go by the driver name. Both ways must give the same
    // values, so one set of expectations runs twice.
    for (const std::wstring& name : {std::wstring(), printer.Name()}) {
        SCOPED_TRACE(name.empty() ? L"by driver" : L"by printer");
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, regnames::kInstallPath), m_strDir);
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, regnames::kQxApi32),
                  m_strDir + L"\\QXAPI.DLL");
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, regnames::kModelID), L"KV-1000");
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, regnames::kLocalMonitoringTimer),
                  L"10");
        // This value sits under the profile key, not the driver key. Its name is the model, and
        // its data is the full path of the model data file.
        EXPECT_EQ(GetPrivateRegString(name, kDriver, regnames::kProfileKey, L"KV-1000"),
                  m_strDir + L"\\KVM1000.DAT");
        EXPECT_EQ(GetPrivateRegInt(name, kDriver, kDriverKey, regnames::kQxApiVersion), 1u);
        // Wrong type, missing value: empty and -1.
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, regnames::kQxApiVersion), L"");
        EXPECT_EQ(GetPrivateRegInt(name, kDriver, kDriverKey, regnames::kModelID),
                  kPrivateRegMissing);
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, L"NoSuchValue"), L"");
        EXPECT_EQ(GetPrivateRegString(name, kDriver, kDriverKey, regnames::kSmrtBrusal),
                  m_strDir + L"\\K_VSMRT1.DLL");
    }
    // The printer's own driver counts; the driver name is then not needed.
    EXPECT_EQ(GetPrivateRegString(printer.Name(), L"", kDriverKey, regnames::kModelID), L"KV-1000");
}

TEST_F(PrivateRegistryTest, UnknownNamesGiveEmptyAndMinusOne) {
    const std::wstring unknownPrinter = UniqueName(L"No Such Printer");
    // The name differs from the real one in letter case only, and this lookup is exact, so nothing
    // is found.
    EXPECT_EQ(GetPrivateRegString(L"", L"korva kv-1000 series", kDriverKey, regnames::kModelID),
              L"");
    // A printer name that is given decides the lookup: the valid driver name beside it is not used
    // as a fallback.
    EXPECT_EQ(GetPrivateRegString(unknownPrinter, kDriver, kDriverKey, regnames::kModelID), L"");
    EXPECT_EQ(GetPrivateRegInt(L"", L"No Such Driver", kDriverKey, regnames::kQxApiVersion),
              kPrivateRegMissing);
    // The driver is known here, but the key is not one its setup file answers for.
    EXPECT_EQ(GetPrivateRegString(L"", kDriver, L"Software\\KORVA\\Other", regnames::kModelID),
              L"");
}

TEST_F(PrivateRegistryTest, ModelDataFileKeysAndDefaults) {
    CModelDataFile dat(SampleModelDataFile(), kSampleModelID);
    EXPECT_EQ(dat.ReadInt(datkeys::kInkColorNum), 4);
    EXPECT_EQ(dat.ReadInt(datkeys::kItemNum), 10);
    EXPECT_EQ(dat.ReadInt(datkeys::kSoundNotifyEnable), 1);
    EXPECT_EQ(dat.ReadString(datkeys::kPrnDll), L"K_V6M0RD.DLL");
    EXPECT_EQ(dat.ReadString(datkeys::kBrusalJpSiteNum), L"");
    // The caller's default is 0, so the 1 can only have come from the file.
    EXPECT_EQ(CModelDataFile(SampleModelDataFile(), datkeys::kCsicSection).ReadInt(L"MKIWT", 0), 1);

    // Missing section, missing file: the defaults.
    for (const CModelDataFile& missing :
         {CModelDataFile(SampleModelDataFile(), L"KV-9999"),
          CModelDataFile(m_strDir + L"\\NOFILE.DAT", kSampleModelID), CModelDataFile(L"", L"x")}) {
        // Defaults depend on the key: a missing entry gives 4, 1 or 0 for these three and empty
        // text for the string.
        EXPECT_EQ(missing.ReadInt(datkeys::kInkColorNum), 4);
        EXPECT_EQ(missing.ReadInt(datkeys::kBuyInkMsgDlg), 1);
        EXPECT_EQ(missing.ReadInt(datkeys::kLanguage), 0);
        EXPECT_EQ(missing.ReadString(datkeys::kUtility), L"");
        std::wstring section;
        // ReadSection reports the missing section itself, which the defaults above hide from a
        // caller.
        EXPECT_FALSE(missing.ReadSection(&section));
    }
}
