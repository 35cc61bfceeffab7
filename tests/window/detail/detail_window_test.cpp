// The status window opened through PrStartView on a sample printer served by the printer
// simulator, on a thread of its own as the tray program would run it; the test thread drives it
// with messages and watches what it does.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winspool.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "cartridge/csic_sim.h"
#include "support/sim_scenario.h"
#include "config/reg_key.h"
#include "config/sample_package.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "config/window_table.h"
#include "resource_ids.h"
#include "interface/exports.h"
#include "interface/module_state.h"
#include "support/dialog_answerer.h"
#include "support/test_support.h"
#include "window/detail.h"
#include "window/window_messages.h"

namespace {

const wchar_t kDriver[] = L"KORVA KV-1000 Series";
const wchar_t kPort[] = L"LPT1:";
const wchar_t kModel[] = L"KV-1000";
const std::string kChannels = "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n";
const std::string kReady = "[status 4]\nplay = hold\nreply = binary st=04 ink=03:01:64,05:03:50\n";
const std::string kNoPaper =
    "[status 4]\nplay = hold\nreply = binary st=04 err=03 ink=03:01:64,05:03:50\n";
const std::string kPrinting =
    "[status 4]\nplay = hold\nreply = binary st=02 ink=03:01:64,05:03:50\n";

// Messages the window's thread received, seen through a hook on that thread.
std::mutex g_seenLock;
std::vector<UINT> g_seen;
HHOOK g_hook = nullptr;
HHOOK g_postHook = nullptr;

void Record(UINT message) {
    if (message < WM_USER) return;
    std::lock_guard<std::mutex> lock(g_seenLock);
    g_seen.push_back(message);
}

LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) Record(reinterpret_cast<const CWPSTRUCT*>(lParam)->message);
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

LRESULT CALLBACK RecordPosted(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE)
        Record(reinterpret_cast<const MSG*>(lParam)->message);
    return CallNextHookEx(g_postHook, code, wParam, lParam);
}

void ClearSeen() {
    std::lock_guard<std::mutex> lock(g_seenLock);
    g_seen.clear();
}

void Unhook() {
    if (g_hook != nullptr) UnhookWindowsHookEx(g_hook);
    if (g_postHook != nullptr) UnhookWindowsHookEx(g_postHook);
    g_hook = g_postHook = nullptr;
}

size_t Seen(UINT msg) {
    std::lock_guard<std::mutex> lock(g_seenLock);
    size_t n = 0;
    for (UINT m : g_seen) n += m == msg ? 1 : 0;
    return n;
}

bool WaitFor(const std::function<bool()>& done, DWORD boundMs = 20000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > boundMs) return false;
        Sleep(50);
    }
    return true;
}

std::wstring Text(HWND window, int control) {
    wchar_t text[256] = {};
    GetDlgItemTextW(window, control, text, 255);
    return text;
}

std::wstring Title(HWND window) {
    return Text(window, 384);
}

// The visible dialogs of a thread with this caption.
std::vector<HWND> ThreadDialogs(DWORD threadId, const wchar_t* caption) {
    struct Search {
        const wchar_t* caption;
        std::vector<HWND> found;
    } search{caption, {}};
    EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t text[128] = {};
            GetWindowTextW(window, text, 127);
            if (IsWindowVisible(window) && std::wcscmp(text, s->caption) == 0)
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What a status window may leave behind in its process.
struct Footprint {
    int threads = 0;
    DWORD handles = 0;
    DWORD gdi = 0;
    int modules = 0;
};

Footprint Measure() {
    Footprint f;
    UniqueHandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 te{};
    te.dwSize = sizeof(te);
    for (BOOL ok = Thread32First(snap.get(), &te); ok; ok = Thread32Next(snap.get(), &te))
        f.threads += te.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    GetProcessHandleCount(GetCurrentProcess(), &f.handles);
    f.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HMODULE modules[512];
    DWORD needed = 0;
    EnumProcessModules(GetCurrentProcess(), modules, sizeof(modules), &needed);
    f.modules = static_cast<int>(needed / sizeof(HMODULE));
    return f;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A request blob: header, one item per text (kind 10 job id, 11 option), the byte list.
std::vector<uint8_t> Request(const std::u16string& jobId, const std::vector<uint8_t>& list = {1}) {
    const size_t header = 24, table = 16;
    std::vector<uint8_t> b(header + table);
    for (uint8_t byte : list) b.push_back(byte);
    Put32(b, 4, header);
    Put32(b, 8, static_cast<uint32_t>(table));
    Put32(b, 16, 1);
    Put32(b, 20, static_cast<uint32_t>(list.size()));
    const size_t at = b.size(), bytes = (jobId.size() + 1) * 2;
    for (size_t i = 0; i <= jobId.size(); ++i) {
        const char16_t c = i < jobId.size() ? jobId[i] : u'\0';
        b.push_back(static_cast<uint8_t>(c & 0xFF));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    Put32(b, header, static_cast<uint32_t>(at));
    Put32(b, header + 4, static_cast<uint32_t>(bytes));
    Put32(b, header + 8, 10);
    Put32(b, 0, static_cast<uint32_t>(b.size()));
    return b;
}

// A spooler job on the printer, open while the object lives.
class SpoolJob {
  public:
    explicit SpoolJob(const std::wstring& printer) {
        if (!OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &m_hPrinter, nullptr)) return;
        DOC_INFO_1W doc{const_cast<wchar_t*>(L"Detail test"), nullptr,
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

class DetailWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_printer.Added());
        if (GetEnvironmentVariableW(L"KVDBG", nullptr, 0) != 0) {
            CreateDirectoryW(L"C:\\ProgramData\\KORVA", nullptr);
            CreateDirectoryW(L"C:\\ProgramData\\KORVA\\VRO3", nullptr);
            trace_hooks::SetEnabled(true);
        }
        m_sim = std::make_unique<SimScenario>(
            PrinterScenario(m_printer.Name(), "KV-1000", kChannels + kReady));
        // The window's polling period: one second, so that changes show quickly.
        const std::wstring driverKey = std::wstring(L"Software\\KORVA\\VRO3\\Driver\\") + kDriver;
        CRegKey driver;
        if (driver.Open(HKEY_LOCAL_MACHINE, driverKey, false, KEY_ALL_ACCESS))
            driver.WriteSz(L"LocalMonitoringTimer", L"1");
        ClearSeen();
    }

    void TearDown() override {
        for (auto& w : m_windows) Close(w);
    }

    struct Window {
        HANDLE thread = nullptr;
        DWORD threadId = 0;
        int view = 2;
        std::vector<uint8_t> data;
        std::wstring printer;
        std::atomic<int> result{-100};
    };

    static DWORD WINAPI Run(void* param) {
        auto* w = static_cast<Window*>(param);
        w->result = PrStartView(w->view, w->printer.c_str(), kDriver, kPort, kModel, nullptr,
                                nullptr, w->data.empty() ? nullptr : w->data.data(),
                                static_cast<DWORD>(w->data.size()));
        return 0;
    }

    // Starts PrStartView on its own thread with a hook that records what the thread receives.
    Window& Open(int view, std::vector<uint8_t> data = {}) {
        auto w = std::make_unique<Window>();
        w->view = view;
        w->data = std::move(data);
        w->printer = m_printer.Name();
        w->thread = CreateThread(nullptr, 0, &Run, w.get(), CREATE_SUSPENDED, &w->threadId);
        Unhook();
        g_hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordSent, nullptr, w->threadId);
        g_postHook = SetWindowsHookExW(WH_GETMESSAGE, RecordPosted, nullptr, w->threadId);
        ResumeThread(w->thread);
        m_windows.push_back(std::move(w));
        return *m_windows.back();
    }

    static bool Ended(Window& w, DWORD ms = 20000) {
        return WaitForSingleObject(w.thread, ms) == WAIT_OBJECT_0;
    }

    void Close(std::unique_ptr<Window>& w) {
        if (w->thread == nullptr) return;
        if (!Ended(*w, 0)) {
            HWND window = CDetail::ActiveWindow();
            if (window != nullptr) PostMessageW(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
            Ended(*w);
        }
        CloseHandle(w->thread);
        w->thread = nullptr;
        Unhook();
    }

    HWND WaitForWindow() {
        HWND window = nullptr;
        // The type is set at the end of the window's set-up.
        WaitFor([&] { return (window = CDetail::ActiveWindow()) != nullptr && Type() > 0; });
        return window;
    }

    // The type the open window shows, read through the module-wide controller pointer.
    static int Type() {
        CDetail* detail = Globals().pDetail;
        return detail != nullptr ? detail->CurrentDialogType() : -1;
    }

    // The stand-in progress interface's script: the job runs three one-second steps.
    static void WriteJobScript(DWORD job, const std::string& more = {}) {
        const std::wstring script = PmBase() + L".txt";
        const std::string text =
            "job " + std::to_string(job) + "\ndocument Detail test\nsteps 3\nseconds 1\n" + more;
        FILE* f = _wfopen(script.c_str(), L"wb");
        if (f != nullptr) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        SetEnvironmentVariableW(L"KV_PM_SCRIPT", script.c_str());
        SetEnvironmentVariableW(L"KV_PM_LOG", (PmBase() + L".log").c_str());
    }

    static std::wstring PmBase() {
        return TestBinDir() + L"pm_" + std::to_wstring(GetCurrentProcessId());
    }

    static std::string PmLog() {
        std::string text;
        if (FILE* f = _wfopen((PmBase() + L".log").c_str(), L"rb")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }

    std::wstring TargetKey() {
        std::wstring key;
        GetTargetPrnKey(m_printer.Name(), false, &key);
        return key;
    }

    ScopedUserHive m_hive;
    ScopedPrinter m_printer{L"KV Detail"};
    std::unique_ptr<SimScenario> m_sim;
    std::vector<std::unique_ptr<Window>> m_windows;
};

bool Responds(HWND window, DWORD ms = 1000) {
    DWORD_PTR answer = 0;
    const DWORD start = GetTickCount();
    const bool ok = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, ms, &answer) != 0;
    return ok && GetTickCount() - start <= ms;
}

}  // namespace

// Opens, follows the printer through a state change and a whole job, refuses to close while the
// job prints and closes on request; no thread, handle, module or GDI object stays behind.
TEST_F(DetailWindowTest, WholeLifeLeavesNothingBehind) {
    // A first window loads what stays loaded for the process (the simulator, the progress
    // interface, the spooler's client parts); the second one is measured.
    Window& first = Open(2);
    HWND window = WaitForWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return Seen(WM_RESULT_QXSTATUS) > 0; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Ended(first));
    EXPECT_EQ(0, first.result.load());
    CloseHandle(first.thread);  // a finished thread stays listed while a handle holds it
    first.thread = nullptr;
    EXPECT_EQ(nullptr, CDetail::ActiveWindow());

    SpoolJob job(m_printer.Name());
    ASSERT_NE(0u, job.Id());
    WriteJobScript(job.Id());
    Sleep(200);
    const Footprint before = Measure();

    ClearSeen();
    Window& w = Open(2);
    window = WaitForWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_EQ(VRO_DLGTYPE_DETAIL, Type());
    ASSERT_TRUE(WaitFor([&] { return Seen(WM_RESULT_QXSTATUS) > 0; }));
    ASSERT_TRUE(WaitFor([&] { return !Title(window).empty(); }));
    const std::wstring ready = Title(window);

    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + kNoPaper));
    EXPECT_TRUE(WaitFor([&] { return Title(window) != ready; }));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(Responds(window));
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + kReady));
    EXPECT_TRUE(WaitFor([&] { return Title(window) == ready; }));

    // The job through the progress interface's stand-in: the window becomes the progress meter,
    // which cannot be closed, and turns back into the detail view when the job has ended.
    PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(job.Id()));
    EXPECT_TRUE(WaitFor([&] { return Type() == VRO_DLGTYPE_PROGRESS; }));
    EXPECT_TRUE(Seen(WM_PROGRESSIF_STATUS) > 0);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(Ended(w, 0));
    EXPECT_TRUE(WaitFor([&] { return Type() == VRO_DLGTYPE_DETAIL; }, 30000));
    EXPECT_TRUE(IsWindowVisible(window));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Ended(w));
    EXPECT_EQ(0, w.result.load());
    EXPECT_EQ(nullptr, CDetail::ActiveWindow());
    CloseHandle(w.thread);
    w.thread = nullptr;
    Sleep(300);

    const Footprint after = Measure();
    EXPECT_EQ(before.threads, after.threads);
    EXPECT_EQ(before.modules, after.modules);
    EXPECT_EQ(before.gdi, after.gdi);
    // The spooler's and the registry's caches may keep a handle or two.
    EXPECT_LE(after.handles, before.handles + 2) << before.handles << " -> " << after.handles;
}

// A second start for a printer whose window is open: the open window hears of it and keeps its
// table entry; the new one ends at once.
TEST_F(DetailWindowTest, SecondPopupStartGoesToTheOpenWindow) {
    Open(2);
    HWND window = WaitForWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(0, PrStartView(1, m_printer.Name().c_str(), kDriver, kPort, kModel, nullptr, nullptr,
                             nullptr, 0));
    EXPECT_EQ(1u, Seen(WM_USERPOPUP));
    EXPECT_TRUE(Responds(window));
    EXPECT_EQ(window, CDetail::ActiveWindow());
    EXPECT_NE(nullptr, Globals().pDetail);

    HWND other = nullptr;
    HANDLE section = nullptr;
    EXPECT_EQ(1, MultiExecuteCheck(m_printer.Name().c_str(), kPort, 1, GetDesktopWindow(), &other,
                                   &section));
    EXPECT_EQ(window, other);
    if (section != nullptr) CloseHandle(section);
}

// Requests that reach an open window by copy-data, from other processes: whatever the bytes,
// only a well-formed request with a usable job id adds a job.
TEST_F(DetailWindowTest, CopyDataRequestsAreCheckedBeforeUse) {
    Open(2);
    HWND window = WaitForWindow();
    ASSERT_NE(nullptr, window);
    struct Case {
        const char* name;
        std::vector<uint8_t> blob;
        size_t detail;
        size_t addJob;
    };
    std::vector<uint8_t> longer = Request(u"12");
    Put32(longer, 0, 100000);  // claims more than was sent
    std::vector<uint8_t> farItem = Request(u"12");
    Put32(farItem, 24, 0x7FFFFFF0);  // item data far beyond the blob
    std::vector<uint8_t> hugeCount = Request(u"12");
    Put32(hugeCount, 16, 0xFFFFFFFF);
    const Case cases[] = {
        {"nothing mark", Request(u"12", {8}), 0, 0},
        {"job id 0", Request(u"0"), 1, 0},
        {"overflow", Request(u"99999999999"), 1, 0},
        {"not a number", Request(u"abc"), 1, 0},
        {"empty", Request(u""), 1, 0},
        {"truncated header", std::vector<uint8_t>(10, 0x41), 0, 0},
        {"size beyond the bytes", longer, 0, 1},
        {"item beyond the bytes", farItem, 1, 0},
        {"count that overflows", hugeCount, 0, 1},
        {"job", Request(u"  +77"), 0, 1},
    };
    for (const Case& c : cases) {
        const size_t detail = Seen(WM_USERDETAIL), addJob = Seen(WM_USERADDJOB);
        COPYDATASTRUCT data{0, static_cast<DWORD>(c.blob.size()),
                            const_cast<uint8_t*>(c.blob.data())};
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                        SMTO_BLOCK, 5000, &answer))
            << c.name;
        EXPECT_EQ(c.detail, Seen(WM_USERDETAIL) - detail) << c.name;
        EXPECT_TRUE(IsWindow(window)) << c.name;
        EXPECT_EQ(c.addJob, Seen(WM_USERADDJOB) - addJob) << c.name;
    }
    // A wait message without a job does nothing.
    SendMessageW(window, WM_PROGRESSIF_WAIT, 0, 0);
    EXPECT_TRUE(Responds(window));
}

// A progress start whose request holds the "nothing" mark sends itself neither a detail nor a
// job request; with nothing to follow and the printer ready, the hidden window closes itself.
TEST_F(DetailWindowTest, ProgressStartWithNothingMarkEndsQuietly) {
    Window& w = Open(3, Request(u"12", {8}));
    ASSERT_TRUE(Ended(w));
    EXPECT_EQ(0, w.result.load());
    EXPECT_EQ(0u, Seen(WM_USERDETAIL));
    EXPECT_EQ(0u, Seen(WM_USERADDJOB));
}

// A status read that hangs in the communication library: the window keeps answering, the
// watchdog's update keeps it open, and it still closes.
TEST_F(DetailWindowTest, HangingStatusReadLeavesTheWindowResponsive) {
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + kReady,
                                   "[calls]\nQXGetStatus = hang\n"));
    Window& w = Open(2);
    HWND window = WaitForWindow();
    ASSERT_NE(nullptr, window);
    Sleep(2500);
    EXPECT_TRUE(Responds(window));
    PostMessageW(window, WM_EMERGENCY, 1, 0);
    EXPECT_TRUE(Responds(window));
    EXPECT_TRUE(IsWindowVisible(window));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(w));
}

// The cartridge information button opens the chip dialog over the window, only once; the rows
// get the printer's ink icons with the next status, and the dialog goes when the window turns
// into the progress meter.
TEST_F(DetailWindowTest, CartridgeInfoButtonShowsTheChipsUntilTheWindowLeavesDetail) {
    std::string rules;
    for (int s = 1; s <= 4; ++s) rules += SlotRule(s, Reply(GenuineChip(s - 1)));
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + kReady + rules));
    SpoolJob job(m_printer.Name());
    ASSERT_NE(0u, job.Id());
    WriteJobScript(job.Id(), "endless\n");
    Window& w = Open(2);
    HWND window = WaitForWindow();
    ASSERT_NE(nullptr, window);

    PostMessageW(window, WM_COMMAND, IDC_CSICINFO_BTN, 0);
    HWND info = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        const auto found = ThreadDialogs(w.threadId, L"Cartridge Information");
        return (info = found.empty() ? nullptr : found[0]) != nullptr;
    }));
    EXPECT_TRUE(WaitFor([&] { return Text(info, IDC_INKINFO_NAME4) == L"KV-01YE"; }));
    EXPECT_EQ(L"KV-01BK", Text(info, IDC_INKINFO_NAME1));
    EXPECT_TRUE(WaitFor(
        [&] { return SendMessageW(GetDlgItem(info, IDC_INKINFO_ICON1), STM_GETICON, 0, 0) != 0; }));
    PostMessageW(window, WM_COMMAND, IDC_CSICINFO_BTN, 0);
    EXPECT_TRUE(Responds(window));
    EXPECT_EQ(1u, ThreadDialogs(w.threadId, L"Cartridge Information").size());

    PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(job.Id()));
    EXPECT_TRUE(WaitFor([&] { return Type() == VRO_DLGTYPE_PROGRESS; }));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(info); }));
    EXPECT_TRUE(Responds(window));
}

// A job that waits for the cartridge check: the check window runs over the status window; going
// on sends the printer the reset command, stopping cancels the job.
TEST_F(DetailWindowTest, CartridgeWaitBeforePrintingGoesOnOrCancels) {
    const std::string reset = "data=65 78 06 00 00 00 00 00 19 00";
    const std::string cancel = "set kind=202 value=0x00010000";
    struct Case {
        const char* name;
        const char* status;  // the printer's status reply
        WORD answer;         // to the warning; 0: no warning comes
        bool reset;
        bool cancel;
    };
    const Case cases[] = {
        {"not due", "binary st=02 ink=03:01:64,05:03:50", 0, true, false},
        {"warned, stop", "binary st=02 rc=0003 logo=0100 ink=03:01:64,05:03:50", IDCANCEL, false,
         true},
        {"warned, go on", "binary st=02 rc=0003 logo=0100 ink=03:01:64,05:03:50", IDOK, true,
         false},
    };
    for (const Case& c : cases) {
        m_sim->Rewrite(
            PrinterScenario(m_printer.Name(), "KV-1000",
                            kChannels + "[status 4]\nplay = hold\nreply = " + c.status + "\n"));
        SpoolJob job(m_printer.Name());
        ASSERT_NE(0u, job.Id()) << c.name;
        WriteJobScript(job.Id(), "wait 1 1\n");
        const size_t simFrom = m_sim->Log().size(), pmFrom = PmLog().size();
        const auto simLog = [&] { return m_sim->Log().substr(simFrom); };
        const auto pmLog = [&] { return PmLog().substr(pmFrom); };
        Window& w = Open(2);
        HWND window = WaitForWindow();
        ASSERT_NE(nullptr, window) << c.name;
        PostMessageW(window, WM_USERADDJOB, 1, static_cast<LPARAM>(job.Id()));
        if (c.answer != 0) {
            std::vector<HWND> warning;
            ASSERT_TRUE(WaitFor([&] {
                return !(warning = ThreadDialogs(w.threadId, L"Ink Cartridge Warning")).empty();
            })) << c.name;
            PostMessageW(warning[0], WM_COMMAND, c.answer, 0);
        }
        const std::string& awaited = c.reset ? reset : cancel;
        const auto logOf = [&] { return c.reset ? simLog() : pmLog(); };
        EXPECT_TRUE(WaitFor([&] { return logOf().find(awaited) != std::string::npos; })) << c.name;
        EXPECT_TRUE(Responds(window)) << c.name;
        EXPECT_EQ(c.reset, simLog().find(reset) != std::string::npos) << c.name;
        EXPECT_EQ(c.cancel, pmLog().find(cancel) != std::string::npos) << c.name;
        Close(m_windows.back());
    }
}

// An ink message names the cartridges it is about, as the printer's driver data calls them.
TEST_F(DetailWindowTest, InkLowMessageListsTheCartridgesToHaveReady) {
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000",
                                   kChannels +
                                       "[status 4]\nplay = hold\nreply = binary st=04 wr=12 "
                                       "ink=03:01:62,05:03:4E,04:02:08,01:00:44\n"));
    Open(2);
    HWND window = WaitForWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return Text(window, 212).find(L"ready:") != std::wstring::npos; }));
    const std::wstring message = Text(window, 212);
    EXPECT_NE(std::wstring::npos, message.find(L"ready:\r\nMagenta: KV-01MA")) << message;
    EXPECT_EQ(std::wstring::npos, message.find(L"Cyan")) << message;
}

// Where a remembered window opens: an absent "PopupPOSX"/"PopupPOSY" (read as 0x70000000) puts a
// pop-up start in the middle and a progress start at the right edge and writes the place back;
// a stored place on the screen is used as it is; a detail start is centred and remembers nothing.
TEST_F(DetailWindowTest, RememberedPlaceByStartKind) {
    m_sim->Rewrite(PrinterScenario(m_printer.Name(), "KV-1000", kChannels + kNoPaper));
    constexpr DWORD kAbsent = 0x70000000;
    struct Case {
        const char* name;
        int view;
        DWORD storedX, storedY;  // kAbsent: no value
        bool remembers;
        bool rightEdge;  // else centred (when absent) or as stored
    };
    const Case cases[] = {
        {"pop-up, absent", 1, kAbsent, kAbsent, true, false},
        {"pop-up, stored", 1, 40, 30, true, false},
        {"progress, absent", 4, kAbsent, kAbsent, true, true},
        {"progress request, off the screen", 3, 5000, kAbsent, true, true},
        {"detail", 2, kAbsent, kAbsent, false, false},
    };
    std::wstring key = TargetKey();
    if (key.empty()) CreateTargetPrnKey(m_printer.Name(), false, &key);
    ASSERT_FALSE(key.empty());
    const int sw = GetSystemMetrics(SM_CXFULLSCREEN);
    const int sh = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    auto read = [&](const wchar_t* name) {
        CRegKey k;
        return k.Open(HKEY_CURRENT_USER, key, false, KEY_READ) ? k.ReadDword(name, kAbsent)
                                                               : kAbsent;
    };
    for (const Case& c : cases) {
        {
            CRegKey k;
            ASSERT_TRUE(k.Open(HKEY_CURRENT_USER, key, true, KEY_ALL_ACCESS)) << c.name;
            RegDeleteValueW(k.Handle(), L"PopupPOSX");
            RegDeleteValueW(k.Handle(), L"PopupPOSY");
            if (c.storedX != kAbsent) k.WriteDword(L"PopupPOSX", c.storedX);
            if (c.storedY != kAbsent) k.WriteDword(L"PopupPOSY", c.storedY);
        }
        Window& w = Open(c.view, c.view == 3 ? Request(u"", {1}) : std::vector<uint8_t>{});
        HWND window = WaitForWindow();
        ASSERT_NE(nullptr, window) << c.name;
        ASSERT_TRUE(Responds(window)) << c.name;
        RECT rc{};
        GetWindowRect(window, &rc);
        const int width = rc.right - rc.left;
        const DWORD x = read(L"PopupPOSX"), y = read(L"PopupPOSY");
        if (!c.remembers) {
            EXPECT_EQ(kAbsent, x) << c.name;
            EXPECT_EQ(kAbsent, y) << c.name;
            EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, rc.left) << c.name;
        } else if (c.storedX == 40) {
            EXPECT_EQ(40, rc.left) << c.name;
            EXPECT_EQ(30, rc.top) << c.name;
            EXPECT_EQ(40u, x) << c.name;
            EXPECT_EQ(30u, y) << c.name;
        } else {
            const int expectX = c.rightEdge ? sw - width : (sw - width) / 2;
            EXPECT_EQ(expectX, static_cast<int>(x)) << c.name;
            EXPECT_EQ(expectX, rc.left) << c.name;
            EXPECT_NE(kAbsent, y) << c.name;
            EXPECT_LT(static_cast<int>(y), sh) << c.name;
        }
        if (c.view == 1) {
            // A move is remembered, and what was remembered stays after the close.
            SetWindowPos(window, nullptr, 64, 48, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            EXPECT_TRUE(WaitFor([&] { return read(L"PopupPOSX") == 64; })) << c.name;
            EXPECT_EQ(48u, read(L"PopupPOSY")) << c.name;
        }
        const DWORD keptX = read(L"PopupPOSX"), keptY = read(L"PopupPOSY");
        Close(m_windows.back());
        EXPECT_EQ(keptX, read(L"PopupPOSX")) << c.name;
        EXPECT_EQ(keptY, read(L"PopupPOSY")) << c.name;
        (void)w;
    }
}
