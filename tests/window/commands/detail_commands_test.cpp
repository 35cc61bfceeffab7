// The status window's buttons in the running window, opened through PrStartView on a thread of
// its own for a sample printer served by the printer simulator: what each button sends (the
// simulator's and the progress interface's call logs) and what a second press does.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/printer_handle.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "interface/exports.h"
#include "interface/module_state.h"
#include "ordering/web_address.h"
#include "status/print_job_probe.h"
#include "support/sim_scenario.h"
#include "support/test_support.h"
#include "window/detail.h"
#include "window/spooler_jobs.h"
#include "window/window_messages.h"

namespace {

const wchar_t kDriver[] = L"KORVA KV-1000 Series";
const wchar_t kPort[] = L"LPT1:";
const wchar_t kModel[] = L"KV-1000";
// Printer commands reach the printer only when its status comes on the command channel.
const std::string kChannels = "channel = 0x10000005 0x0007\n";
const std::string kInks = " ink=03:01:64,05:03:50";

std::string Reply(const std::string& fields) {
    return "[status 0x10000005]\nplay = hold\nreply = binary " + fields + kInks + "\n";
}

bool WaitFor(const std::function<bool()>& done, DWORD boundMs = 20000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > boundMs) return false;
        Sleep(50);
    }
    return true;
}

bool Responds(HWND window, DWORD ms = 1000) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, ms, &answer) != 0;
}

std::string ReadFile(const std::wstring& path) {
    std::string text;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (f == nullptr) return text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The spooler as the offline cancel sees it: the listed ids, and the deletions in order.
class FakeSpooler : public ISpoolerJobs {
  public:
    bool Open(const std::wstring&) override { return true; }
    std::vector<DWORD> JobIds() override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_jobs;
    }
    bool DeleteJob(DWORD job) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_deleted.push_back(job);
        std::erase(m_jobs, job);
        return true;
    }
    void Close() override {}
    void Set(std::vector<DWORD> jobs) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs = std::move(jobs);
    }
    std::vector<DWORD> Deleted() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_deleted;
    }

  private:
    std::mutex m_lock;
    std::vector<DWORD> m_jobs;
    std::vector<DWORD> m_deleted;
};

std::atomic<int> g_shellOpens{0};
HINSTANCE WINAPI CountShellOpen(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) {
    ++g_shellOpens;
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

// A spooler job on the printer, open while the object lives.
class SpoolJob {
  public:
    explicit SpoolJob(const std::wstring& printer) {
        if (!OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &m_hPrinter, nullptr)) return;
        DOC_INFO_1W doc{const_cast<wchar_t*>(L"Command test"), nullptr,
                        const_cast<wchar_t*>(L"RAW")};
        for (int i = 0; i < 64 && m_dwJob == 0; ++i)
            m_dwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<BYTE*>(&doc));
    }
    ~SpoolJob() {
        if (m_hPrinter == nullptr) return;
        if (m_dwJob != 0) AbortPrinter(m_hPrinter);
        ClosePrinter(m_hPrinter);
    }
    SpoolJob(const SpoolJob&) = delete;
    SpoolJob& operator=(const SpoolJob&) = delete;
    DWORD Id() const { return m_dwJob; }

  private:
    HANDLE m_hPrinter = nullptr;
    DWORD m_dwJob = 0;
};

class DetailCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_printer.Added());
        if (GetEnvironmentVariableW(L"KVDBG", nullptr, 0) != 0) {
            CreateDirectoryW(L"C:\\ProgramData\\KORVA", nullptr);
            CreateDirectoryW(L"C:\\ProgramData\\KORVA\\VRO3", nullptr);
            trace_hooks::SetEnabled(true);
        }
        m_sim = std::make_unique<SimScenario>(
            PrinterScenario(m_printer.Name(), "KV-1000", kChannels + Reply("st=04")));
        const std::wstring driverKey = std::wstring(L"Software\\KORVA\\VRO3\\Driver\\") + kDriver;
        CRegKey driver;
        if (driver.Open(HKEY_LOCAL_MACHINE, driverKey, false, KEY_ALL_ACCESS))
            driver.WriteSz(L"LocalMonitoringTimer", L"1");
        m_previousSpooler = SetSpoolerJobsForTest(&m_spooler);
        m_previousShell = SetShellOpenForTest(&CountShellOpen);
        const std::wstring base = TestBinDir() + L"pmc_" + std::to_wstring(GetCurrentProcessId());
        m_pmScript = base + L".txt";
        m_pmLog = base + L".log";
        DeleteFileW(m_pmLog.c_str());
        SetEnvironmentVariableW(L"KV_PM_SCRIPT", m_pmScript.c_str());
        SetEnvironmentVariableW(L"KV_PM_LOG", m_pmLog.c_str());
    }

    void TearDown() override {
        CloseWindow();
        SetSpoolerJobsForTest(m_previousSpooler);
        SetShellOpenForTest(m_previousShell);
        DeleteFileW(m_pmScript.c_str());
        DeleteFileW(m_pmLog.c_str());
    }

    static DWORD WINAPI Run(void* param) {
        auto* self = static_cast<DetailCommandsTest*>(param);
        PrStartView(self->m_view, self->m_printer.Name().c_str(), kDriver, kPort, kModel, nullptr,
                    nullptr, nullptr, 0);
        return 0;
    }

    HWND Open(int view) {
        m_view = view;
        m_thread = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
        HWND window = nullptr;
        WaitFor([&] { return (window = CDetail::ActiveWindow()) != nullptr && Type() > 0; });
        return window;
    }

    void CloseWindow() {
        if (m_thread == nullptr) return;
        if (WaitForSingleObject(m_thread, 0) != WAIT_OBJECT_0) {
            HWND window = CDetail::ActiveWindow();
            if (window != nullptr) PostMessageW(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
            WaitForSingleObject(m_thread, 20000);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
    }

    static CDetail* Detail() { return Globals().pDetail; }
    static int Type() { return Detail() != nullptr ? Detail()->CurrentDialogType() : -1; }
    static int MainType() { return Detail() != nullptr ? Detail()->MainButtonType() : -1; }
    static int SubType() { return Detail() != nullptr ? Detail()->SubButtonType() : -1; }

    void WriteJobScript(const std::vector<DWORD>& jobs) {
        std::string text;
        for (DWORD job : jobs)
            text += "job " + std::to_string(job) + "\ndocument Command test\nendless\nseconds 1\n";
        FILE* f = _wfopen(m_pmScript.c_str(), L"wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    std::string PmLog() const { return ReadFile(m_pmLog); }

    void SetOffline() {
        HANDLE handle = nullptr;
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(m_printer.Name().c_str()), &handle, &access));
        UniquePrinter printer(handle);
        std::vector<BYTE> info = GetPrinterInfo2(printer.get());
        ASSERT_FALSE(info.empty());
        auto* p2 = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
        p2->Attributes |= PRINTER_ATTRIBUTE_WORK_OFFLINE;
        ASSERT_TRUE(SetPrinterW(printer.get(), 2, info.data(), 0));
    }

    ScopedUserHive m_hive;
    ScopedPrinter m_printer{L"KV Commands"};
    std::unique_ptr<SimScenario> m_sim;
    FakeSpooler m_spooler;
    ISpoolerJobs* m_previousSpooler = nullptr;
    ShellOpenFn m_previousShell = nullptr;
    std::wstring m_pmScript;
    std::wstring m_pmLog;
    HANDLE m_thread = nullptr;
    int m_view = 2;
};

}  // namespace

// Each printer command button sends its five bytes once, however quickly it is pressed twice;
// the buttons come back when the reply arrives (or the receive gives up).
TEST_F(DetailCommandsTest, PrinterCommandsGoOutOncePerPress) {
    const struct {
        const char* name;
        std::string fields;
        WORD control;
        int mainType, subType;
        std::string bytes;
        std::string replyRule;
    } cases[] = {
        {"paper discharge on the main button", "st=00 er=04", IDOK, 1605, 0, "72 73 01 00 01", ""},
        {"job cancel on the main button", "st=00 er=06 ca=81", IDOK, 1606, 1608, "70 6A 01 00 01",
         "[command]\nprefix = \"pj\"\nreply = \"pj:01:\"\n"},
        {"ink return on the sub button", "st=00 er=06", 325, 1600, 1608, "70 65 01 00 01",
         "[command]\nprefix = \"pe\"\nreply = \"pe:01:\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim->Rewrite(
            PrinterScenario(m_printer.Name(), "KV-1000", kChannels + Reply(c.fields), c.replyRule));
        HWND window = Open(2);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitFor([&] { return MainType() == c.mainType && SubType() == c.subType; }))
            << MainType() << " " << SubType();
        const std::string sent = "data=" + c.bytes;
        PostMessageW(window, WM_COMMAND, c.control, 0);
        PostMessageW(window, WM_COMMAND, c.control, 0);
        EXPECT_TRUE(WaitFor([&] { return m_sim->CountCalls(sent) >= 1; }));
        EXPECT_TRUE(Responds(window));
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(window, c.control)); }));
        EXPECT_EQ(1, m_sim->CountCalls(sent));
        // Once the first command is answered, the button works again.
        PostMessageW(window, WM_COMMAND, c.control, 0);
        EXPECT_TRUE(WaitFor([&] { return m_sim->CountCalls(sent) == 2; }));
        CloseWindow();
    }
}

// Pause, resume and stop of a printing job reach the progress interface as job commands.
TEST_F(DetailCommandsTest, PauseResumeAndStopGoToTheProgressInterface) {
    SpoolJob job(m_printer.Name());
    ASSERT_NE(0u, job.Id());
    WriteJobScript({job.Id()});
    HWND window = Open(2);
    ASSERT_NE(nullptr, window);
    PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(job.Id()));
    ASSERT_TRUE(WaitFor([&] { return Type() == VRO_DLGTYPE_PROGRESS; }));
    ASSERT_TRUE(WaitFor([&] { return Count(PmLog(), "start job=") > 0; }));

    auto pauseText = [&] {
        wchar_t text[64] = {};
        GetDlgItemTextW(window, 309, text, 63);
        return std::wstring(text);
    };
    const std::wstring pause = pauseText();
    const struct {
        WORD control;
        const char* logged;
    } steps[] = {
        {309, "set kind=201 value=0x00000001"},  // pause
        {309, "set kind=201 value=0x00000002"},  // resume: the record shows it paused
        {308, "set kind=201 value=0x00000003"},  // stop
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.logged);
        const int before = Count(PmLog(), s.logged);
        PostMessageW(window, WM_COMMAND, s.control, 0);
        EXPECT_TRUE(WaitFor([&] { return Count(PmLog(), s.logged) > before; }));
        // The button reads "Resume" once the job record shows the job paused.
        if (std::string(s.logged).ends_with("1")) {
            EXPECT_TRUE(WaitFor([&] { return pauseText() != pause; }));
        }
    }
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 308)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 309)));
    EXPECT_TRUE(Responds(window));
}

// The offline cancel deletes this printer's listed jobs from the spooler, one per pass, in
// spooler order, and leaves the others alone; with none of them in the spooler it ends at once.
TEST_F(DetailCommandsTest, OfflineCancelDeletesListedJobsInSpoolerOrder) {
    // The offer needs a job in the queue, which Wine's spooler does not list.
    SetPrintJobEnumerator([](HANDLE) -> DWORD { return 1; });
    struct Restore {
        ~Restore() { SetPrintJobEnumerator(nullptr); }
    } restore;
    SetOffline();
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + Reply("st=04"),
                                   "[calls]\nQXGetStatus = -1\n"));
    SpoolJob a(m_printer.Name());
    SpoolJob b(m_printer.Name());
    ASSERT_NE(0u, a.Id());
    ASSERT_NE(0u, b.Id());
    WriteJobScript({a.Id(), b.Id()});
    HWND window = Open(2);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return SubType() == 1614; })) << MainType() << " " << SubType();

    // None of the listed jobs in the spooler: one pass, nothing deleted, the window answers.
    m_spooler.Set({4242});
    PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(a.Id()));
    PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(b.Id()));
    EXPECT_TRUE(Responds(window));
    SendMessageW(window, WM_COMMAND, 325, 0);
    EXPECT_TRUE(m_spooler.Deleted().empty());

    m_spooler.Set({b.Id(), 4242, a.Id()});
    SendMessageW(window, WM_COMMAND, 325, 0);
    EXPECT_EQ((std::vector<DWORD>{b.Id(), a.Id()}), m_spooler.Deleted());
    // A second press finds nothing left to delete.
    SendMessageW(window, WM_COMMAND, 325, 0);
    EXPECT_EQ(2u, m_spooler.Deleted().size());
    EXPECT_TRUE(Responds(window));
}

namespace {
std::wstring ItemText(HWND window, int id) {
    wchar_t text[128] = {};
    GetDlgItemTextW(window, id, text, 127);
    return text;
}

// A machine key for the duration of a test.
class MachineKey {
  public:
    MachineKey(std::wstring parent, std::wstring sub) : m_parent(parent), m_sub(sub) {
        m_key.Open(HKEY_LOCAL_MACHINE, m_parent + L"\\" + m_sub, true, KEY_ALL_ACCESS);
    }
    ~MachineKey() {
        m_key.Close();
        CRegKey parent;
        if (parent.Open(HKEY_LOCAL_MACHINE, m_parent, false, KEY_ALL_ACCESS))
            parent.DeleteSubKeyTree(m_sub);
    }
    const CRegKey& Key() const { return m_key; }

  private:
    std::wstring m_parent, m_sub;
    CRegKey m_key;
};
}  // namespace

// The buttons that lead elsewhere: trouble-shooting (a paper jam, through the utility module's
// stand-in), the support tool, the service-call notice, and the tip and ink tank toggles.
TEST_F(DetailCommandsTest, TroubleShootingSupportNoticeAndToggles) {
    const std::wstring utilityLog = TestBinDir() + L"utl_" + std::to_wstring(GetCurrentProcessId());
    DeleteFileW(utilityLog.c_str());
    SetEnvironmentVariableW(L"KVUTL_LOG", utilityLog.c_str());
    const std::wstring keyFile =
        TestBinDir() + L"support_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    FILE* f = _wfopen(keyFile.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    MachineKey support(L"software\\KORVA", std::wstring(kDriver) + L" Fixora\\E");
    support.Key().WriteSz(L"KeyFile", keyFile);
    {
        CRegKey data;
        ASSERT_TRUE(data.Open(HKEY_CURRENT_USER, L"Software\\KORVA\\VRO3\\VROData", true));
        data.WriteSz(m_printer.Name().c_str(), L"Call the service centre: error 5100.");
    }
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + Reply("st=00 er=04")));
    HWND window = Open(2);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return MainType() == 1605; }));

    // Trouble-shooting of a paper jam opens the utility's paper jam window with the names.
    PostMessageW(window, WM_COMMAND, 215, 0);
    EXPECT_TRUE(WaitFor([&] { return Count(ReadFile(utilityLog), "WndMethodPaperJamW(") == 1; }))
        << ReadFile(utilityLog);
    EXPECT_TRUE(Responds(window));

    // The support tool file opens through the shell, without a question for a local tool.
    const int opens = g_shellOpens.load();
    PostMessageW(window, WM_COMMAND, 386, 0);
    EXPECT_TRUE(WaitFor([&] { return g_shellOpens.load() == opens + 1; }));

    // The service-call notice shows the stored text.
    PostMessageW(window, WM_COMMAND, 91, 0);
    HWND notice = nullptr;
    EXPECT_TRUE(WaitFor(
        [&] { return (notice = FindWindowW(L"#32770", L"Service Call Error!")) != nullptr; }));
    if (notice != nullptr) PostMessageW(notice, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return FindWindowW(L"#32770", L"Service Call Error!") == nullptr; }));

    // The tip toggle is remembered in the printer's key; the ink tank button names its state.
    std::wstring target;
    ASSERT_EQ(0, GetTargetPrnKey(m_printer.Name(), false, &target));
    auto displayTips = [&] {
        CRegKey key;
        return key.Open(HKEY_CURRENT_USER, target, false, KEY_READ)
                   ? key.ReadDword(L"DisplayTips", 7)
                   : 7u;
    };
    const DWORD tips = displayTips();
    SendMessageW(window, WM_COMMAND, 317, 0);
    EXPECT_EQ(tips == 0 ? 1u : 0u, displayTips());
    SendMessageW(window, WM_COMMAND, 317, 0);
    EXPECT_EQ(tips == 0 ? 0u : 1u, displayTips());
    const std::wstring inkTank = ItemText(window, 387);
    SendMessageW(window, WM_COMMAND, 387, 0);
    EXPECT_NE(inkTank, ItemText(window, 387));
    SendMessageW(window, WM_COMMAND, 387, 0);
    EXPECT_EQ(inkTank, ItemText(window, 387));
    EXPECT_TRUE(Responds(window));
    CloseWindow();
    SetEnvironmentVariableW(L"KVUTL_LOG", nullptr);
    DeleteFileW(utilityLog.c_str());
    DeleteFileW(keyFile.c_str());
}

// After a progress update the ink monitor memory copies the machine's IC_JP switches, starts
// afresh once when asked to, and remembers each ink's colour and level.
TEST_F(DetailCommandsTest, InkMonitorMemoryFollowsTheInks) {
    MachineKey machine(L"software\\KORVA", std::wstring(kDriver) + L" IC_JP");
    machine.Key().WriteDword(L"Initialize", 1);
    machine.Key().WriteDword(L"Disable", 0);
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + Reply("st=04")));
    SpoolJob job(m_printer.Name());
    ASSERT_NE(0u, job.Id());
    WriteJobScript({job.Id()});
    HWND window = Open(2);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return MainType() > 0 && Type() == VRO_DLGTYPE_DETAIL; }));
    std::wstring target;
    ASSERT_EQ(0, GetTargetPrnKey(m_printer.Name(), false, &target));
    const std::wstring icjp = target + L"\\IC_JP";
    {
        CRegKey stale;
        ASSERT_TRUE(stale.Open(HKEY_CURRENT_USER, icjp + L"\\PopupInk07", true));
        stale.WriteDword(L"Popup", 2);
    }
    PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(job.Id()));
    auto ink = [&](int n, const wchar_t* value) -> std::wstring {
        wchar_t sub[16];
        swprintf(sub, 16, L"\\PopupInk%.2d", n);
        CRegKey key;
        if (!key.Open(HKEY_CURRENT_USER, icjp + sub, false, KEY_READ)) return L"-";
        if (std::wstring(value) == L"Color") return key.ReadSz(value);
        return std::to_wstring(key.ReadDword(value, 999));
    };
    ASSERT_TRUE(WaitFor([&] { return ink(1, L"Color") == L"Y"; }));
    EXPECT_EQ(L"C", ink(0, L"Color"));
    EXPECT_EQ(L"100", ink(0, L"InkRemain"));  // 0x64
    EXPECT_EQ(L"80", ink(1, L"InkRemain"));   // 0x50
    EXPECT_EQ(L"0", ink(1, L"Popup"));
    EXPECT_EQ(L"-", ink(2, L"Color"));  // no third ink: the scan ends
    EXPECT_EQ(L"-", ink(7, L"Popup"));  // the old memory went with the fresh start
    EXPECT_EQ(0u, machine.Key().ReadDword(L"Initialize", 9));
    CRegKey copy;
    ASSERT_TRUE(copy.Open(HKEY_CURRENT_USER, icjp, false, KEY_READ));
    EXPECT_EQ(0u, copy.ReadDword(L"Initialize", 9));
    EXPECT_EQ(0u, copy.ReadDword(L"Disable", 9));
}
