// The shared-printer monitoring switch (agent step and service) and the second form's switches,
// driven through the preferences export; the service operations against the service manager.
#include <gtest/gtest.h>
#include <windows.h>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/sample_package.h"
#include "config/target_key.h"
#include "interface/exports.h"
#include "interface/fill_printer_information.h"
#include "interface/module_state.h"
#include "prefs/shared_monitor_service.h"
#include "prefs/tray_start.h"
#include "prefs/vro_env_dlg2.h"
#include "prefs_test_env.h"
#include "resource_ids.h"
#include "support/test_support.h"

namespace {
constexpr wchar_t kModel[] = L"KV-1000";
constexpr wchar_t kPort[] = L"LPT1:";
constexpr wchar_t kCaption[] = L"Monitoring Preferences : ";
constexpr wchar_t kServiceName[] = L"KVSTSRV6";  // the sample's internal name
constexpr wchar_t kRouterKey[] = L"Software\\KORVA\\QXPrinter\\QXRequestRouter";

// The control's own visibility: the dialog itself may not be shown yet when a script runs.
bool Shown(HWND dialog, int id) {
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// BM_CLICK toggles the box and notifies the dialog as a user's click does. It is sent, not posted,
// so the dialog has handled it before the script goes on.
void Click(HWND dialog, int id) {
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

// The buffer starts zeroed, so without a ProgramData variable the path simply begins at \KORVA.
std::wstring ServiceFolderFile(const wchar_t* file) {
    wchar_t data[MAX_PATH] = {};
    GetEnvironmentVariableW(L"ProgramData", data, MAX_PATH);
    return std::wstring(data) + L"\\KORVA\\KVW!3 SSRP\\" + file;
}

// A stopped service of that name in the service manager, removed again at the end.
class ScopedService {
  public:
    // Needs the rights to create services. If either call fails the handle stays empty and
    // Created() returns false, which the tests assert on. CreateServiceW does not check that the
    // program exists, and with a demand start nothing runs it.
    explicit ScopedService(const std::wstring& name) {
        UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        const std::wstring binary = L"\"" + TestBinDir() + L"no_such_service.exe\"";
        m_service.reset(CreateServiceW(manager.get(), name.c_str(), name.c_str(),
                                       SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                       SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, binary.c_str(),
                                       nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    ~ScopedService() {
        // DeleteService only marks the service; it disappears when its last handle closes, which
        // m_service does right after this body.
        if (m_service) DeleteService(m_service.get());
    }
    bool Created() const { return m_service.valid(); }

  private:
    UniqueServiceHandle m_service;
};

// The setup program of the communication library answers from the package folder; the
// service program is the tray stand-in, which records how it was started.
class SharedMonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_driver.Ready());
        ASSERT_TRUE(m_printer.Added());
        m_driver.ReplaceSetupLine("REGENTER = DRIVER, \"VROSRV_NAME\"",
                                  "REGENTER = DRIVER, \"VROSRV_NAME\", \"K_VTRAY1.EXE\"");
        ASSERT_TRUE(m_info.Open(HKEY_LOCAL_MACHINE, regnames::kQxApiInfoKey, true));
        m_info.WriteSz(regnames::kInstallDir, TestBinDir() + L"..\\driver-package\\");
    }
    void TearDown() override {
        m_info.DeleteValue(regnames::kInstallDir);
        DeleteFileW(ServiceFolderFile(L"K_VTRAY1.EXE").c_str());
        CSharedMonitorService::SetOpenManagerForTest(nullptr);
        RegStartupEntry(0, m_printer.Name(), m_driver.Name().c_str(), kPort, kModel);
    }
    std::wstring Records() const { return m_log.Text(); }
    // The same dialog run by this process's own copy of the library code, which the service
    // manager seam reaches (the exported copy keeps the real manager).
    int OpenInProcess() {
        if (FillPrinterInformation(m_printer.Name().c_str(), m_driver.Name().c_str(), kPort,
                                   kModel) < 0) {
            return -1;
        }
        const CBaseInfo& info = Globals().BaseInfo;
        PreferenceArgs args;
        args.strPrinter = m_printer.Name();
        args.strDriver = m_driver.Name();
        args.strPort = kPort;
        args.strModel = kModel;
        args.strDatFile = info.DatFileName();
        args.strResourcePath = info.ResourceName();
        args.strBitmapPath = info.BmpResName();
        if (GetTargetPrnKey(m_printer.Name(), false, &args.strKeyPath) != 0) return -1;
        return StatusMonitorSetting(args);
    }
    // The driver's ordering key under "Software\KORVA".
    std::wstring OrderingKeyName() const { return m_driver.Name() + L" IO_URL"; }
    // The preferences dialog of the test's printer, on the test's own driver.
    int Open(const std::wstring& printer) {
        return PrStartPreference(printer.c_str(), m_driver.Name().c_str(), kPort, kModel, nullptr,
                                 nullptr);
    }

    // The order of the members matters: m_printer reads m_driver.Name() while it is built, and the
    // reverse order of destruction removes the printer before its driver.
    ScopedUserHive m_hive;
    PrivateDriver m_driver;
    ScopedPrinter m_printer{L"KV Shared", m_driver.Name()};
    CRegKey m_info;
    StandinLog m_log;
};
}  // namespace

TEST_F(SharedMonitorTest, ServiceStateInstallRemoveAndUpdate) {
    CSharedMonitorService service(m_printer.Name(), m_driver.Name(), kServiceName);
    EXPECT_EQ(service.State(), -1);
    {
        ScopedService installed(kServiceName);
        ASSERT_TRUE(installed.Created());
        EXPECT_EQ(service.State(), 1);  // there, stopped
        CSharedMonitorService::SetOpenManagerForTest([](DWORD) -> SC_HANDLE {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        });
        EXPECT_EQ(service.State(), -2);
        CSharedMonitorService::SetOpenManagerForTest(nullptr);
    }

    EXPECT_EQ(service.Set(1), 1);
    EXPECT_TRUE(FileExists(ServiceFolderFile(L"K_VTRAY1.EXE")));
    EXPECT_TRUE(m_log.WaitFor(L"[K_VTRAY1]\ncmdline= /IS\n")) << Records();
    EXPECT_EQ(service.Set(0), 1);
    EXPECT_TRUE(m_log.WaitFor(L"[K_VTRAY1]\ncmdline= /R\n")) << Records();

    CSharedMonitorService::SetUpdatePollForTest(20);
    EXPECT_EQ(service.Update(), 1);
    EXPECT_TRUE(m_log.WaitFor(L"cmdline= /IS\n", 2)) << Records();
    EXPECT_LT(Records().rfind(L"cmdline= /R\n"), Records().rfind(L"cmdline= /IS\n"));
    CSharedMonitorService::SetUpdatePollForTest(0);

    m_driver.ReplaceSetupLine("REGENTER = DRIVER, \"VROSRV_NAME\"",
                              "REGENTER = DRIVER, \"VROSRV_NAME\", \"KVNOSUCH.EXE\"");
    EXPECT_EQ(service.Set(1), 254);
}

// Switching shared monitoring on runs the agent switch (with its wait dialog) and installs the
// service; switching it off switches the agent off and removes the service.
TEST_F(SharedMonitorTest, TheSharedSwitchRunsTheAgentStepAndTheService) {
    {
        DialogScript ok(kCaption, [](HWND dialog) {
            EXPECT_TRUE(Shown(dialog, IDC_SHARED_CHECK));
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHARED_CHECK), BST_UNCHECKED);
            Click(dialog, IDC_SHARED_CHECK);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(Open(m_printer.Name()), 0);
        EXPECT_TRUE(ok.Ran());
    }
    ASSERT_TRUE(m_log.WaitFor(L"[K_VTRAY1]\ncmdline= /IS\n")) << Records();
    const std::wstring on = Records();
    const size_t agent = on.find(L"[QXAPISET]");
    ASSERT_NE(agent, std::wstring::npos) << on;
    EXPECT_LT(agent, on.find(L"cmdline= /IS"));  // the agent first, then the service
    EXPECT_NE(on.find(L"Act=Ch\nQXP=A:NC\nRet=WM:", agent), std::wstring::npos) << on;
    EXPECT_NE(on.find(L";40a\nAgt=On\n", agent), std::wstring::npos) << on;

    // Off again: the printer counts as shared, the service exists.
    CRegKey router;
    ASSERT_TRUE(router.Open(HKEY_LOCAL_MACHINE, kRouterKey, true));
    router.WriteSz(L"QXP01", L"SHARE");
    {
        ScopedService installed(kServiceName);
        ASSERT_TRUE(installed.Created());
        DialogScript ok(kCaption, [](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHARED_CHECK), BST_CHECKED);
            Click(dialog, IDC_SHARED_CHECK);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(Open(m_printer.Name()), 0);
        EXPECT_TRUE(m_log.WaitFor(L"Agt=Off\n")) << Records();
        EXPECT_TRUE(m_log.WaitFor(L"[K_VTRAY1]\ncmdline= /R\n")) << Records();
    }
    router.DeleteValue(L"QXP01");
}

// A service manager that refuses access: the agent is switched, the service left alone.
TEST_F(SharedMonitorTest, ARefusingServiceManagerLeavesTheServiceAlone) {
    CSharedMonitorService::SetOpenManagerForTest([](DWORD) -> SC_HANDLE {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    });
    DialogScript ok(kCaption, [](HWND dialog) {
        Click(dialog, IDC_SHARED_CHECK);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(OpenInProcess(), 0);
    EXPECT_TRUE(m_log.WaitFor(L"Agt=On\n")) << Records();
    Sleep(300);
    EXPECT_EQ(Records().find(L"cmdline= /IS"), std::wstring::npos) << Records();
}

// The second form's three switches: shown and stored with the driver's ordering key, hidden and
// never written without it.
TEST_F(SharedMonitorTest, SecondFormSwitchesAreStoredOnlyWhereTheyApply) {
    CRegKey ordering;
    ASSERT_TRUE(ordering.Open(HKEY_LOCAL_MACHINE, L"Software\\KORVA\\" + OrderingKeyName(), true));
    ordering.WriteDword(regnames::kEnablePopup, 1);
    {
        DialogScript cancel(kCaption, [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, 2, 0); });
        EXPECT_EQ(Open(m_printer.Name()), 1);
    }
    std::wstring key;
    ASSERT_EQ(GetTargetPrnKey(m_printer.Name(), false, &key), 0);
    CRegKey user;
    ASSERT_TRUE(user.Open(HKEY_CURRENT_USER, key, false, KEY_ALL_ACCESS));
    EXPECT_EQ(user.ReadDword(regnames::kIoEnablePopup), 1u);  // the machine's default, written back
    user.WriteDword(regnames::kQbGetBanner, 0);
    user.WriteDword(regnames::kQbShowPromotionDlg, 5);
    {
        DialogScript ok(kCaption, [](HWND dialog) {
            for (int id : {IDC_IO_POPUP_CHECK, IDC_BANNER_CHECK, IDC_PACKAGE_CHECK}) {
                EXPECT_TRUE(Shown(dialog, id)) << id;
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
            }
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_IO_POPUP_CHECK), BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BANNER_CHECK), BST_UNCHECKED);
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PACKAGE_CHECK), BST_CHECKED);
            for (int id : {IDC_IO_POPUP_CHECK, IDC_BANNER_CHECK, IDC_PACKAGE_CHECK})
                Click(dialog, id);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(Open(m_printer.Name()), 0);
        EXPECT_TRUE(ok.Ran());
    }
    EXPECT_EQ(user.ReadDword(regnames::kIoEnablePopup), 0u);
    EXPECT_EQ(user.ReadDword(regnames::kQbGetBanner), 1u);
    EXPECT_EQ(user.ReadDword(regnames::kQbShowPromotionDlg), 0u);
    CRegKey icjp;
    ASSERT_TRUE(icjp.Open(HKEY_CURRENT_USER, key + L"\\" + regnames::kIcJp, false, KEY_READ));
    EXPECT_EQ(icjp.ReadDword(regnames::kEnvCheck), 0u);

    // Without the ordering key: the ordering switches are hidden and not written.
    ordering.Close();
    CRegKey korva;
    ASSERT_TRUE(korva.Open(HKEY_LOCAL_MACHINE, L"Software\\KORVA", false, KEY_ALL_ACCESS));
    korva.DeleteSubKeyTree(OrderingKeyName());
    user.DeleteValue(regnames::kIoEnablePopup);
    user.DeleteValue(regnames::kQbGetBanner);
    {
        DialogScript ok(kCaption, [](HWND dialog) {
            EXPECT_FALSE(Shown(dialog, IDC_IO_POPUP_CHECK));
            EXPECT_FALSE(Shown(dialog, IDC_BANNER_CHECK));
            EXPECT_TRUE(Shown(dialog, IDC_PACKAGE_CHECK));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(Open(m_printer.Name()), 0);
    }
    EXPECT_FALSE(user.HasValue(regnames::kIoEnablePopup));
    EXPECT_FALSE(user.HasValue(regnames::kQbGetBanner));
}
