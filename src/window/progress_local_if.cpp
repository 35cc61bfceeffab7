#include "window/progress_local_if.h"

#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

HANDLE ToHandle(PMInterfaceHandle h) {
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h));
}

template <typename Fn>
bool Resolve(HMODULE module, WORD ordinal, Fn* fn) {
    *fn = ModuleProc<Fn>(module, MAKEINTRESOURCEA(ordinal));
    return *fn != nullptr;
}

}  // namespace

std::unique_ptr<CProgressLocalIF> CProgressLocalIF::Load(const std::wstring& moduleName) {
    TraceScope trace(L"CProgressLocalIF::Load");
    // The name comes from the driver's data and names a file of the program's folder only.
    if (moduleName.empty() || moduleName.find_first_of(L"\\/:") != std::wstring::npos) {
        trace.Write(L"bad module name %ls\n", moduleName.c_str());
        return nullptr;
    }
    wchar_t path[MAX_PATH] = {};
    DWORD len = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return nullptr;
    std::wstring full(path, len);
    full = full.substr(0, full.find_last_of(L'\\') + 1) + moduleName;

    std::unique_ptr<CProgressLocalIF> self(new CProgressLocalIF());
    self->m_hModule.reset(LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!self->m_hModule) {
        trace.Write(L"LoadLibrary %ls failed %lu\n", full.c_str(), GetLastError());
        return nullptr;
    }
    if (!self->Bind()) {
        trace.Write(L"operation missing in %ls\n", full.c_str());
        return nullptr;
    }
    return self;
}

bool CProgressLocalIF::Bind() {
    HMODULE m = m_hModule.get();
    return Resolve(m, 53, &m_pOpen) && Resolve(m, 4, &m_pClose) && Resolve(m, 5, &m_pTest) &&
           Resolve(m, 102, &m_pGetCurrentJob) && Resolve(m, 103, &m_pTestJob) &&
           Resolve(m, 200, &m_pSetJobInfo) && Resolve(m, 202, &m_pGetJobInfo) &&
           Resolve(m, 300, &m_pStartProgress) && Resolve(m, 301, &m_pEndProgress);
}

PMInterfaceHandle CProgressLocalIF::Open(const std::wstring& printer, const std::wstring& port,
                                         DWORD dwLevel, DWORD* pdwJobId) {
    return reinterpret_cast<uintptr_t>(m_pOpen(printer.c_str(), port.c_str(), dwLevel, pdwJobId));
}

BOOL CProgressLocalIF::Close(PMInterfaceHandle h) {
    return m_pClose(ToHandle(h));
}

BOOL CProgressLocalIF::Test(PMInterfaceHandle h) {
    return m_pTest(ToHandle(h));
}

DWORD CProgressLocalIF::GetCurrentJob(PMInterfaceHandle h) {
    return m_pGetCurrentJob(ToHandle(h));
}

BOOL CProgressLocalIF::TestJob(PMInterfaceHandle h, DWORD dwJob) {
    return m_pTestJob(ToHandle(h), dwJob);
}

BOOL CProgressLocalIF::SetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind,
                                  const void* pData) {
    return m_pSetJobInfo(ToHandle(h), dwJob, dwKind, pData);
}

BOOL CProgressLocalIF::GetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, void* pBuffer,
                                  DWORD* pdwSize) {
    return m_pGetJobInfo(ToHandle(h), dwJob, dwKind, pBuffer, pdwSize);
}

void CProgressLocalIF::StartProgress(PMInterfaceHandle h, DWORD dwJob) {
    m_pStartProgress(ToHandle(h), dwJob);
}

void CProgressLocalIF::EndProgress(PMInterfaceHandle h, DWORD dwJob) {
    m_pEndProgress(ToHandle(h), dwJob);
}
