/*
 * Sets up what the progress meter's tests run against: a RAW printer on the FILE: port, a script
 * and a log file published through two environment variables, and a message-only window that
 * records notices. The window procedure is a plain callback with no link to the fixture, so the
 * recorded messages, the watched meter and the last job record live in file-level variables that
 * the constructor resets, and a process can use one fixture at a time. Posted notices are recorded
 * only while the creating thread dispatches messages, which PumpUntil does between its checks.
 */
#include "progress_test_env.h"

#include <winspool.h>

#include <cstdio>
#include <fstream>

#include "config/win_handles.h"
#include "support/test_support.h"
#include "window/window_messages.h"

namespace {

std::vector<NoticeMessage> g_messages;
CProgressMeter* g_meter = nullptr;
PMJobRecord g_lastRecord{};

LRESULT CALLBACK NoticeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message is stored before the meter is asked, so a status notice counts even when no
    // meter is watched or it yields no record.
    if (msg >= WM_USER) {
        g_messages.push_back({msg, wParam, lParam});
        CProgressInfo info;
        if (msg == WM_PROGRESSIF_STATUS && g_meter && g_meter->GetProgressData(&info)) {
            g_lastRecord = info.GetProgressData();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void EnsureDriver() {
    DRIVER_INFO_3W di{};
    di.cVersion = 3;
    di.pName = const_cast<wchar_t*>(L"wineps.drv");
    di.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    di.pDataFile = const_cast<wchar_t*>(L"generic.ppd");
    di.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_NEW_FILES);
}

// The process id keeps parallel test processes apart; process 1234 gets kvpm_1234.log.
// GetTempPathW ends its result with a backslash, so none is added.
std::wstring TempFile(const wchar_t* suffix) {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"kvpm_" + std::to_wstring(GetCurrentProcessId()) + suffix;
}

}  // namespace

std::string SetLine(DWORD kind, DWORD value) {
    char text[64];
    std::snprintf(text, sizeof(text), "set kind=%lu value=0x%08lx", kind, value);
    return text;
}

ProgressTestEnv::ProgressTestEnv() {
    g_messages.clear();
    g_lastRecord = {};
    m_strPrinter = L"KvPm" + std::to_wstring(GetCurrentProcessId());
    // Test processes run in parallel; the spooler here adds drivers and printers one at a time.
    UniqueHandle setupLock(CreateMutexW(nullptr, FALSE, L"KvPmPrinterSetup"));
    WaitForSingleObject(setupLock.get(), 60000);
    EnsureDriver();
    PRINTER_INFO_2W pi{};
    pi.pPrinterName = m_strPrinter.data();
    pi.pDriverName = const_cast<wchar_t*>(L"wineps.drv");
    pi.pPortName = const_cast<wchar_t*>(L"FILE:");
    pi.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    pi.pDatatype = const_cast<wchar_t*>(L"RAW");
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi));
    if (added) ClosePrinter(added);
    OpenPrinterW(m_strPrinter.data(), &m_hPrinter, nullptr);
    ReleaseMutex(setupLock.get());

    m_strScript = TempFile(L".txt");
    m_strLog = TempFile(L".log");
    // A later fixture in the same process gets the same file names, so a log left by an earlier
    // one has to go.
    DeleteFileW(m_strLog.c_str());
    SetEnvironmentVariableW(L"KV_PM_SCRIPT", m_strScript.c_str());
    SetEnvironmentVariableW(L"KV_PM_LOG", m_strLog.c_str());

    WNDCLASSW wc{};
    wc.lpfnWndProc = NoticeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KvPmNoticeTest";
    // The class stays registered for the life of the process. For a second fixture this call
    // fails, and CreateWindowExW uses the existing class.
    RegisterClassW(&wc);
    m_hNotice = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
}

ProgressTestEnv::~ProgressTestEnv() {
    // Cleared first, so a message handled during teardown cannot reach a meter that the test has
    // already destroyed.
    g_meter = nullptr;
    if (m_hNotice) DestroyWindow(m_hNotice);
    if (m_hPrinter) {
        AbortPrinter(m_hPrinter);
        ClosePrinter(m_hPrinter);
    }
    DeleteFileW(m_strScript.c_str());
    DeleteFileW(m_strLog.c_str());
}

DWORD ProgressTestEnv::StartJob(const wchar_t* document) {
    DOC_INFO_1W doc{const_cast<wchar_t*>(document), nullptr, const_cast<wchar_t*>(L"RAW")};
    // Spool files are named after the job id, which starts at 1 in every process: parallel
    // test processes collide, and each failed start moves on to the next id.
    DWORD job = 0;
    // Returns 0 only after 64 failed starts.
    for (int i = 0; i < 64 && job == 0; ++i) {
        job = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<BYTE*>(&doc));
    }
    return job;
}

void ProgressTestEnv::WriteScript(const std::string& text) {
    std::ofstream out(m_strScript.c_str(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ProgressTestEnv::Log() const {
    return ReadFileBytes(m_strLog);
}

void ProgressTestEnv::WatchMeter(CProgressMeter* meter) {
    m_pMeter = meter;
    g_meter = meter;
}

const std::vector<NoticeMessage>& ProgressTestEnv::Messages() const {
    return g_messages;
}

size_t ProgressTestEnv::CountMessages(UINT msg) const {
    size_t n = 0;
    for (const auto& m : g_messages) n += m.msg == msg ? 1 : 0;
    return n;
}

const PMJobRecord& ProgressTestEnv::LastRecord() const {
    return g_lastRecord;
}

bool ProgressTestEnv::PumpUntil(const std::function<bool()>& done, DWORD boundMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > boundMs) return false;
        // The wait ends after 50 ms even without a message, so conditions that no message
        // announces, such as a new log line, are polled too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}
