/*
 * Checks the Windows-facing side of the detail window against real system objects instead of
 * mocks: a spooler printer, registry values, a live window, message boxes and an ini file. The
 * helpers at the top prepare what the tests share, namely the resource DLL loaded as data and a
 * printer named after the process. The placement tests use a fixture with a registry key and a
 * window of their own. What is written to the registry or the temporary directory outlasts the
 * process, so names carry the process id or the values are deleted at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "prefs/vro_setting.h"
#include "support/dialog_answerer.h"
#include "window/detail_comm_notice.h"
#include "window/detail_sound_player.h"
#include "window/detail_start.h"
#include "window/detail_window_place.h"

namespace {

// Builds a drive path from the compile-time directory: "/a/b" becomes "Z:\a\b\K_VRES1E.DLL". Each
// char is widened by itself, so the directory has to be plain ASCII.
std::wstring ResourceModulePath() {
    std::wstring path = L"Z:";
    for (const char* c = KV_PACKAGE_DIR; *c != 0; ++c) path.push_back(*c == '/' ? L'\\' : *c);
    return path + L"\\K_VRES1E.DLL";
}

// Maps the DLL for its resources alone; with these flags Windows runs none of its code. A failed
// load gives an empty UniqueModule, which is why callers assert on the result first.
UniqueModule LoadResources() {
    return UniqueModule(LoadLibraryExW(ResourceModulePath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// Returns the name even when a spooler call fails. A printer that is missing shows up in the
// caller, because IsVroSwitchedOff answers true for an unknown name where the test expects false.
std::wstring AddTestPrinter() {
    const std::wstring name = L"KvDetail" + std::to_wstring(GetCurrentProcessId());
    // Test processes run in parallel; the spooler here adds drivers and printers one at a time.
    UniqueHandle lock(CreateMutexW(nullptr, FALSE, L"KvPmPrinterSetup"));
    WaitForSingleObject(lock.get(), 60000);
    DRIVER_INFO_3W di{};
    // This 3 is the driver version for user-mode drivers. The 3 passed to AddPrinterDriverExW is
    // the structure level and has to match DRIVER_INFO_3W.
    di.cVersion = 3;
    di.pName = const_cast<wchar_t*>(L"wineps.drv");
    di.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    di.pDataFile = const_cast<wchar_t*>(L"generic.ppd");
    di.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_NEW_FILES);
    PRINTER_INFO_2W pi{};
    pi.pPrinterName = const_cast<wchar_t*>(name.c_str());
    pi.pDriverName = const_cast<wchar_t*>(L"wineps.drv");
    pi.pPortName = const_cast<wchar_t*>(L"FILE:");
    pi.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    pi.pDatatype = const_cast<wchar_t*>(L"RAW");
    // The handle is only proof of success. Closing it leaves the printer installed, and null has
    // nothing to close.
    if (HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi))) ClosePrinter(added);
    ReleaseMutex(lock.get());
    return name;
}

// The function returns void because ASSERT_TRUE needs that. A failed open leaves only this helper;
// the test runs on to its next expectation.
void SetVroSetting(const std::wstring& printer, DWORD value) {
    HANDLE h = nullptr;
    // Writing printer data needs administer rights, which a default open does not ask for.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &h, &defaults));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(h, const_cast<wchar_t*>(regnames::kVroSetting), REG_DWORD,
                              reinterpret_cast<BYTE*>(&value), sizeof(value)));
    ClosePrinter(h);
}

// An empty name counts as switched on, but a name the spooler does not know counts as switched
// off. For an existing printer the stored value decides.
TEST(DetailStart, StatusMonitorSwitch) {
    EXPECT_FALSE(IsVroSwitchedOff(L""));
    EXPECT_TRUE(IsVroSwitchedOff(L"No Such Printer 4711"));
    const std::wstring printer = AddTestPrinter();
    EXPECT_FALSE(IsVroSwitchedOff(printer));  // no value: on
    SetVroSetting(printer, 1);
    EXPECT_TRUE(IsVroSwitchedOff(printer));
    SetVroSetting(printer, 0);
    EXPECT_FALSE(IsVroSwitchedOff(printer));
    // 2 leaves the monitor on, so the rule is "equal to 1" and not "anything but zero".
    SetVroSetting(printer, 2);
    EXPECT_FALSE(IsVroSwitchedOff(printer));
}

TEST(DetailStart, TimerDefinitionFromTheResourceModule) {
    UniqueModule resources = LoadResources();
    ASSERT_TRUE(resources);
    EXPECT_EQ(10, LoadTimerDef(resources.get()));
    // A missing string is no error: the result is then 10, the same default TimerDefFromText uses.
    EXPECT_EQ(10, LoadTimerDef(nullptr));  // the library itself has no such string
}

// Gives each test a registry key without a stored position and a hidden 300 by 200 pop-up window,
// whose coordinates are screen coordinates.
class DetailPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_key = L"Software\\KvDetailTest\\P" + std::to_wstring(GetCurrentProcessId());
        CRegKey key;
        ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, m_key, true));
        m_window.reset(CreateWindowExW(0, L"STATIC", L"place", WS_POPUP | WS_CAPTION, 0, 0, 300,
                                       200, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(m_window);
    }
    void TearDown() override {
        // Only this process's key: the other test of this fixture may run alongside.
        CRegKey root;
        // The subtree is deleted by name from its parent, so the parent is what gets opened; it
        // stays in place itself.
        if (root.Open(HKEY_CURRENT_USER, L"Software\\KvDetailTest", false, KEY_ALL_ACCESS)) {
            root.DeleteSubKeyTree(L"P" + std::to_wstring(GetCurrentProcessId()));
        }
    }

    // The marker for "no position" is also the read default, so an absent value and a stored
    // marker look alike to the tests.
    DWORD Stored(const wchar_t* name) {
        CRegKey key;
        key.Open(HKEY_CURRENT_USER, m_key, false);
        return key.ReadDword(name, regnames::kNoPopupPosition);
    }
    void Store(DWORD x, DWORD y) {
        CRegKey key;
        key.Open(HKEY_CURRENT_USER, m_key, false, KEY_SET_VALUE);
        key.WriteDword(regnames::kPopupPosX, x);
        key.WriteDword(regnames::kPopupPosY, y);
    }
    RECT Rect() {
        RECT rc{};
        GetWindowRect(m_window.get(), &rc);
        return rc;
    }

    std::wstring m_key;
    UniqueWindow m_window;
};

TEST_F(DetailPlaceTest, AbsentPositionCentresPopupsAndPutsProgressAtTheEdge) {
    const int sw = GetSystemMetrics(SM_CXFULLSCREEN);
    // SM_CYFULLSCREEN leaves out the caption of a maximized window, so its height is added back to
    // get the whole usable height. On a usable width of 1024 the 300 wide window would go to x =
    // 362 when centred and to x = 724 at the edge.
    const int sh = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    const RECT before = Rect();
    const int w = before.right - before.left, h = before.bottom - before.top;

    PositionDetailWindow(m_window.get(), m_key, 1, true);
    EXPECT_EQ((sw - w) / 2, Rect().left);
    EXPECT_EQ((sh - h) / 2, Rect().top);
    EXPECT_EQ(static_cast<DWORD>((sw - w) / 2), Stored(regnames::kPopupPosX));  // written back
    EXPECT_EQ(static_cast<DWORD>((sh - h) / 2), Stored(regnames::kPopupPosY));

    // The first call has written a real position back. Without this reset the second call would
    // find it and use it instead of the edge.
    Store(regnames::kNoPopupPosition, regnames::kNoPopupPosition);
    PositionDetailWindow(m_window.get(), m_key, 3, true);
    EXPECT_EQ(sw - w, Rect().left);
    EXPECT_EQ(static_cast<DWORD>(sw - w), Stored(regnames::kPopupPosX));
}

TEST_F(DetailPlaceTest, StoredPositionIsUsedAndMovesAreRemembered) {
    Store(40, 30);
    PositionDetailWindow(m_window.get(), m_key, 2, true);
    EXPECT_EQ(40, Rect().left);
    EXPECT_EQ(30, Rect().top);

    // SWP_NOSIZE makes the two zero sizes count for nothing; only the position changes.
    SetWindowPos(m_window.get(), nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SaveDetailWindowPosition(m_window.get(), m_key);
    EXPECT_EQ(70u, Stored(regnames::kPopupPosX));
    EXPECT_EQ(80u, Stored(regnames::kPopupPosY));

    // Not remembered: centred on the screen, nothing written.
    Store(5, 5);
    // The base is the full screen here, not the usable area of the remembered case. The 5 read
    // back at the end shows that the stored position was neither used nor replaced.
    PositionDetailWindow(m_window.get(), m_key, 1, false);
    const RECT rc = Rect();
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2, rc.left);
    EXPECT_EQ(5u, Stored(regnames::kPopupPosX));
}

TEST(DetailCommNotice, EnabledNoticesShowOncePerWindow) {
    CRegKey common;
    ASSERT_TRUE(common.Open(HKEY_LOCAL_MACHINE, regnames::kVroCommonKey, true));
    // Two of the three switches are 1, so each first ShowOnce brings up two boxes. The counts
    // below follow from that: 2, still 2 after a repeat on the same object, then 4 after a second
    // object.
    common.WriteDword(regnames::kRstFReplace, 1);
    common.WriteDword(regnames::kErrQxApiInUse, 0);
    common.WriteDword(regnames::kErrOthers, 1);
    UniqueModule resources = LoadResources();
    ASSERT_TRUE(resources);

    // Has to exist before the first ShowOnce, since a message box blocks its caller until somebody
    // answers it.
    ScopedDialogAnswerer answerer;
    CCommErrorNotice notice;
    notice.ShowOnce(nullptr, resources.get());
    ASSERT_EQ(2u, answerer.Answered().size());
    EXPECT_EQ(L"Printer Status", answerer.Answered()[0]);
    EXPECT_TRUE(notice.Shown());
    notice.ShowOnce(nullptr, resources.get());
    EXPECT_EQ(2u, answerer.Answered().size());

    CCommErrorNotice other;  // another window shows them again
    other.ShowOnce(nullptr, resources.get());
    EXPECT_EQ(4u, answerer.Answered().size());
    // The values live under HKEY_LOCAL_MACHINE and would otherwise still be set for whatever reads
    // them next.
    common.DeleteValue(regnames::kRstFReplace);
    common.DeleteValue(regnames::kErrOthers);
    common.DeleteValue(regnames::kErrQxApiInUse);
}

// Create looks up WAVRES in the section named by its second argument and loads that file from the
// install directory. The module passed last is used only when the section names no file.
TEST(DetailSoundPlayer, ModuleFromTheDataFileOrTheResourceModule) {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    const std::wstring dat =
        std::wstring(dir) + L"kvdetail" + std::to_wstring(GetCurrentProcessId()) + L".dat";
    // This call creates the file. The path has to be complete, as Windows puts a bare ini name
    // into its own directory.
    WritePrivateProfileStringW(L"KV-1000", L"WAVRES", L"K_VRES1E.DLL", dat.c_str());
    UniqueModule resources = LoadResources();
    ASSERT_TRUE(resources);

    std::wstring install = ResourceModulePath();
    install.resize(install.rfind(L'\\'));  // without the trailing separator
    auto fromDat = CDetailSoundPlayer::Create(dat, L"KV-1000", install, resources.get());
    ASSERT_NE(nullptr, fromDat);
    // The same DLL is behind both, yet the player holds a handle of its own and not the caller's.
    EXPECT_NE(resources.get(), fromDat->Module());
    fromDat->Play(1);  // no audio device here: only that it returns and purges cleanly
    fromDat->Purge();

    auto fallback = CDetailSoundPlayer::Create(dat, L"Other", install, resources.get());
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ(resources.get(), fallback->Module());
    EXPECT_EQ(nullptr, CDetailSoundPlayer::Create(dat, L"Other", install, nullptr));
    // Once the data file names a module, failing to load it gives no player at all, even with a
    // usable fallback at hand.
    EXPECT_EQ(nullptr,
              CDetailSoundPlayer::Create(dat, L"KV-1000", L"C:\\nowhere", resources.get()));
    DeleteFileW(dat.c_str());
}

}  // namespace
