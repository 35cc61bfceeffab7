/*
 * Switches the status agent on or off and, where the template exists, keeps a small dialog open
 * until the answer arrives. Execute runs the dialog, a first timer calls SetWAgentEx, and a second
 * timer limits the wait. The answer comes as a window message whose lParam carries the result.
 */
#include "prefs/wait_dlg.h"

#include "comm/wagent_control.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "prefs/package_programs.h"
#include "prefs/pref_rules.h"
#include "resource_ids.h"

namespace {
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT_PTR kAnswerTimer = 10;
constexpr UINT kStartDelayMs = 100;
UINT g_answerTimeoutMs = 10000;
}  // namespace

void CWaitDlg::SetAnswerTimeoutForTest(UINT ms) {
    g_answerTimeoutMs = ms == 0 ? 10000 : ms;
}

CWaitDlg::CWaitDlg(HINSTANCE resModule, std::wstring driverName, std::wstring printerName, int mode)
    : CModalDialog(IDD_WAIT_AGENT, resModule),
      m_strDriverName(std::move(driverName)),
      m_strPrinterName(std::move(printerName)),
      m_nMode(mode) {}

bool CWaitDlg::StartSetupProgram(HWND answerTo) {
    TraceScope trace(L"CWaitDlg::StartSetupProgram");
    CRegKey info;
    if (!info.Open(HKEY_LOCAL_MACHINE, regnames::kQxApiInfoKey, false, KEY_READ) &&
        !info.OpenMachine32(regnames::kQxApiInfoKey)) {
        return false;
    }
    std::wstring folder = info.ReadSz(regnames::kInstallDir);
    if (folder.empty()) return false;
    if (folder.back() != L'\\') folder += L'\\';
    const std::wstring program = folder + L"qxapiset.exe";
    wchar_t ret[64] = {};
    // The receiving window and message are passed in hex: window 0x1A2B and message 1034 give
    // "/Ret=WM:1a2b;40a".
    swprintf(ret, 64, L"/Ret=WM:%llx;%x",
             static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(answerTo)),
             WM_WAGENT_SETUP_DONE);
    const std::wstring cmdLine = L"\"" + program + L"\" /Act=Ch /QXP=A:NC " + ret +
                                 (m_nMode == 1 ? L" /Agt=On" : L" /Agt=Off");
    trace.Write(L"%ls\n", cmdLine.c_str());
    return StartProgram(cmdLine);
}

bool CWaitDlg::SetWAgentEx(HWND answerTo) {
    TraceScope trace(L"CWaitDlg::SetWAgentEx");
    // Static, so the object still exists after this function returns, when the answer may be yet
    // to come.
    static CWAgentControl agent;
    if (agent.Bind(m_strDriverName, m_strPrinterName) == 1) {
        const int started = agent.Request(AgentRequestForMode(m_nMode), answerTo,
                                          answerTo != nullptr ? WM_WAGENT_CONTROL_DONE : 0);
        trace.Write(L"agent control request : %d\n", started);
        // A result of 1 means the switch has already run and no message need be awaited; 0 means
        // started, below 0 failed.
        if (started == 1) m_bRanAtOnce = true;
        return started >= 0;
    }
    return StartSetupProgram(answerTo);
}

// With the dialog the result is the agent's answer; without it, only whether the start worked.
bool CWaitDlg::Execute(HWND owner) {
    if (CanRun() && FindResourceW(m_hResModule, MAKEINTRESOURCEW(IDD_WAIT_AGENT), RT_DIALOG)) {
        Run(owner);
        return m_bSucceeded;
    }
    // Without its template the switch runs unwatched.
    return SetWAgentEx(nullptr);
}

BOOL CWaitDlg::OnInitDialog() {
    SetWindowTextW(m_hWnd, LoadResString(IDS_PREF_CAPTION, m_hResModule).c_str());
    SetDlgItemTextW(m_hWnd, IDC_WAIT_TEXT, LoadResString(IDS_WAIT_AGENT, m_hResModule).c_str());
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
    }
    // The switch starts from a timer, not here, so the dialog can appear before the work begins on
    // its thread.
    SetTimer(m_hWnd, kStartTimer, kStartDelayMs, nullptr);
    return TRUE;
}

INT_PTR CWaitDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER:
            // Window timers repeat until killed, so without this the switch would be started
            // again.
            KillTimer(m_hWnd, wParam);
            if (wParam == kStartTimer) {
                if (!SetWAgentEx(m_hWnd) || m_bRanAtOnce) {
                    // A failed start ends the dialog at once too, with the result left false.
                    m_bSucceeded = m_bRanAtOnce;
                    End(IDOK);
                } else {
                    SetTimer(m_hWnd, kAnswerTimer, g_answerTimeoutMs, nullptr);
                }
            } else if (wParam == kAnswerTimer) {
                // No answer in time: m_bSucceeded stays false.
                End(IDCANCEL);
            }
            return TRUE;
        case WM_WAGENT_SETUP_DONE:
        case WM_WAGENT_CONTROL_DONE:
            m_bAnswered = true;
            // The cast to int brings back the sign, so negative results count as failure.
            m_bSucceeded = static_cast<int>(lParam) >= 0;
            KillTimer(m_hWnd, kAnswerTimer);
            End(IDOK);
            return TRUE;
        default:
            return CModalDialog::DialogProc(msg, wParam, lParam);
    }
}
