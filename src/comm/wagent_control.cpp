/*
 * Loads the agent library once, binds its four entry points and runs install, start and uninstall
 * requests for the kept printer name. Bind must succeed first. A request runs on the caller's
 * thread or, when there is a window to tell, on one worker at a time that reads its parameters
 * from the object. The critical section keeps the worker and Check from calling the library
 * together.
 */
#include "comm/wagent_control.h"

#include <process.h>

#include <string>

#include "comm/ansi_name.h"
#include "config/driver_values.h"
#include "config/module_loader.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {
template <typename T>
bool Resolve(HMODULE module, const char* name, T* out) {
    *out = ModuleProc<T>(module, name);
    return *out != nullptr;
}
}  // namespace

CWAgentControl::CWAgentControl() = default;

CWAgentControl::~CWAgentControl() {
    // The worker calls into the module: it ends before the module goes.
    WaitForWorker();
}

int CWAgentControl::Bind(const std::wstring& driverName, const std::wstring& printerName) {
    TraceScope trace(L"CWAgentControl::Bind");
    m_szPrinterName[0] = L'\0';
    // Cleared first, so a failed Bind leaves the object unbound even if an earlier one had
    // succeeded.
    m_bBound = 0;
    // A module once loaded is kept: a later Bind changes only the printer name, whatever driver it
    // names.
    if (!m_hModule) {
        if (DriverDataInt(L"", driverName, regnames::kWAgentType) != 1) return 0;
        const std::wstring file = DriverDataString(L"", driverName, regnames::kWAgentControlDll);
        if (file.empty()) return 0;
        UniqueModule module(LoadOutsideModule(file));
        if (!module) return 0;
        // The module moves into the member only after all four names resolve, so a set m_hModule
        // means that each pointer can be called.
        if (!Resolve(module.get(), "InstallWAgent", &m_pInstallWAgent) ||
            !Resolve(module.get(), "StartWAgent", &m_pStartWAgent) ||
            !Resolve(module.get(), "CheckWAgent", &m_pCheckWAgent) ||
            !Resolve(module.get(), "UninstallWAgent", &m_pUninstallWAgent)) {
            return 0;
        }
        m_hModule = std::move(module);
    }
    lstrcpynW(m_szPrinterName, printerName.c_str(), MAX_PATH);
    m_bBound = 1;
    return 1;
}

int CWAgentControl::RunRequest(int request) {
    std::string name;
    if (!ToAnsiName(m_szPrinterName, &name, nullptr)) return -1;
    ScopedLock lock(m_cs);
    switch (request) {
        case 1:
            return m_pInstallWAgent(name.c_str());
        case 2: {
            int result = m_pInstallWAgent(name.c_str());
            int state = -1;
            // Start runs only if the check succeeds and reports 0. With state 1, or a failed
            // check, the result of the install call is returned.
            if (m_pCheckWAgent(name.c_str(), &state) >= 0 && state == 0) {
                result = m_pStartWAgent(name.c_str(), 1);
            }
            return result;
        }
        case 3:
            return m_pUninstallWAgent(name.c_str());
        default:
            return -1;
    }
}

unsigned __stdcall CWAgentControl::WorkerMain(void* self) {
    auto* control = static_cast<CWAgentControl*>(self);
    const int result = control->RunRequest(control->m_nRequest);
    // Posting does not wait for the window, so a window thread blocked in WaitForWorker cannot
    // deadlock with the worker.
    PostMessageW(control->m_hWnd, control->m_uMessage, static_cast<WPARAM>(control->m_nRequest),
                 static_cast<LPARAM>(result));
    return 0;
}

void CWAgentControl::WaitForWorker() {
    if (!m_hWorker) return;
    WaitForSingleObject(m_hWorker.get(), INFINITE);
    m_hWorker.reset();
}

int CWAgentControl::Request(int request, HWND hWnd, UINT message) {
    TraceScope trace(L"CWAgentControl::Request");
    if (!m_bBound || !m_hModule) return -1;
    if (hWnd == nullptr || message == 0) {
        RunRequest(request);
        return 1;
    }
    // The previous worker still reads the three fields set below, so it must end first; the caller
    // blocks until then.
    WaitForWorker();
    m_nRequest = request;
    m_hWnd = hWnd;
    m_uMessage = message;
    const uintptr_t thread = _beginthreadex(nullptr, 0, WorkerMain, this, 0, nullptr);
    // Falls back to the caller's thread. The 1 returned tells the caller that no message will
    // follow.
    if (thread == 0) {
        RunRequest(request);
        return 1;
    }
    m_hWorker.reset(reinterpret_cast<HANDLE>(thread));
    return 0;
}

int CWAgentControl::Check() {
    if (!m_bBound || !m_hModule) return -1;
    std::string name;
    if (!ToAnsiName(m_szPrinterName, &name, nullptr)) return -1;
    // A request holds this lock for its whole run, so a check made meanwhile waits for it to
    // finish.
    ScopedLock lock(m_cs);
    int state = -1;
    if (m_pCheckWAgent(name.c_str(), &state) < 0) return -1;
    return state;
}
