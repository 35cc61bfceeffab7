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

struct CsLock {
    explicit CsLock(CRITICAL_SECTION* c) : cs(c) { EnterCriticalSection(cs); }
    ~CsLock() { LeaveCriticalSection(cs); }
    CRITICAL_SECTION* cs;
};
}  // namespace

CWAgentControl::CWAgentControl() {
    InitializeCriticalSection(&m_cs);
}

CWAgentControl::~CWAgentControl() {
    WaitForWorker();
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
    DeleteCriticalSection(&m_cs);
}

int CWAgentControl::Bind(const std::wstring& driverName, const std::wstring& printerName) {
    TraceScope trace(L"CWAgentControl::Bind");
    m_szPrinterName[0] = L'\0';
    m_bBound = 0;
    if (m_hModule == nullptr) {
        if (DriverDataInt(L"", driverName, regnames::kWAgentType) != 1) return 0;
        const std::wstring file = DriverDataString(L"", driverName, regnames::kWAgentControlDll);
        if (file.empty()) return 0;
        HMODULE module = LoadOutsideModule(file);
        if (module == nullptr) return 0;
        if (!Resolve(module, "InstallWAgent", &m_pInstallWAgent) ||
            !Resolve(module, "StartWAgent", &m_pStartWAgent) ||
            !Resolve(module, "CheckWAgent", &m_pCheckWAgent) ||
            !Resolve(module, "UninstallWAgent", &m_pUninstallWAgent)) {
            FreeLibrary(module);
            return 0;
        }
        m_hModule = module;
    }
    lstrcpynW(m_szPrinterName, printerName.c_str(), MAX_PATH);
    m_bBound = 1;
    return 1;
}

int CWAgentControl::RunRequest(int request) {
    std::string name;
    if (!ToAnsiName(m_szPrinterName, &name, nullptr)) return -1;
    CsLock lock(&m_cs);
    switch (request) {
        case 1:
            return m_pInstallWAgent(name.c_str());
        case 2: {
            int result = m_pInstallWAgent(name.c_str());
            int state = -1;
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
    PostMessageW(control->m_hWnd, control->m_uMessage, static_cast<WPARAM>(control->m_nRequest),
                 static_cast<LPARAM>(result));
    return 0;
}

void CWAgentControl::WaitForWorker() {
    if (m_hWorker == nullptr) return;
    WaitForSingleObject(m_hWorker, INFINITE);
    CloseHandle(m_hWorker);
    m_hWorker = nullptr;
}

int CWAgentControl::Request(int request, HWND hWnd, UINT message) {
    TraceScope trace(L"CWAgentControl::Request");
    if (!m_bBound || m_hModule == nullptr) return -1;
    if (hWnd == nullptr || message == 0) {
        RunRequest(request);
        return 1;
    }
    WaitForWorker();
    m_nRequest = request;
    m_hWnd = hWnd;
    m_uMessage = message;
    const uintptr_t thread = _beginthreadex(nullptr, 0, WorkerMain, this, 0, nullptr);
    if (thread == 0) {
        RunRequest(request);
        return 1;
    }
    m_hWorker = reinterpret_cast<HANDLE>(thread);
    return 0;
}

int CWAgentControl::Check() {
    if (!m_bBound || m_hModule == nullptr) return -1;
    std::string name;
    if (!ToAnsiName(m_szPrinterName, &name, nullptr)) return -1;
    CsLock lock(&m_cs);
    int state = -1;
    if (m_pCheckWAgent(name.c_str(), &state) < 0) return -1;
    return state;
}
