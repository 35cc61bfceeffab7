#include "window/progress_rpc_if.h"

#include <rpc.h>

#include <vector>

#include "config/trace_scope.h"
#include "progress_rpc.h"
#include "window/progress_rules.h"
#include "window/progress_rpc_guard.h"

extern "C" void* __RPC_USER MIDL_user_allocate(size_t size) {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
extern "C" void __RPC_USER MIDL_user_free(void* p) {
    HeapFree(GetProcessHeap(), 0, p);
}

namespace {

// The remote side numbers its handles with 32 bits.
unsigned long Remote(PMInterfaceHandle h) {
    return static_cast<unsigned long>(h);
}

void TraceFault(const wchar_t* operation, unsigned long status) {
    TraceScope trace(L"CProgressRpcIF");
    trace.Write(L"*** Error *** : %ls : RPC status %lu\n", operation, status);
}

}  // namespace

std::unique_ptr<CProgressRpcIF> CProgressRpcIF::Load(const std::wstring& protseq,
                                                     const std::wstring& server,
                                                     const std::wstring& endpoint,
                                                     const std::wstring& printer,
                                                     const std::wstring& moduleName) {
    TraceScope trace(L"CProgressRpcIF::Load");
    RPC_WSTR stringBinding = nullptr;
    RPC_STATUS status = RpcStringBindingComposeW(
        nullptr, reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(protseq.c_str())),
        server.empty() ? nullptr : reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(server.c_str())),
        endpoint.empty() ? nullptr
                         : reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(endpoint.c_str())),
        nullptr, &stringBinding);
    if (status != RPC_S_OK) {
        trace.Write(L"RpcStringBindingCompose = %ld\n", status);
        return nullptr;
    }
    std::unique_ptr<CProgressRpcIF> self(new CProgressRpcIF());
    status = RpcBindingFromStringBindingW(stringBinding, self->m_hBinding.put());
    trace.Write(L"binding %ls = %ld\n", reinterpret_cast<wchar_t*>(stringBinding), status);
    RpcStringFreeW(&stringBinding);
    if (status != RPC_S_OK) {
        self->m_hBinding.release();  // the out-parameter is not a binding
        return nullptr;
    }
    RPC_BINDING_HANDLE binding = self->m_hBinding.get();

    unsigned long context = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { context = KVMA_Load(binding, printer.c_str(), moduleName.c_str()); },
                        &fault)) {
        TraceFault(L"KVMA_Load", fault);
        return nullptr;
    }
    if (context == 0) return nullptr;
    self->m_hContext = context;
    return self;
}

CProgressRpcIF::~CProgressRpcIF() {
    unsigned long fault = 0;
    if (m_hContext != 0 &&
        !CallRpcGuarded([&] { KVMA_Free(m_hBinding.get(), m_hContext); }, &fault)) {
        TraceFault(L"KVMA_Free", fault);
    }
}

PMInterfaceHandle CProgressRpcIF::Open(const std::wstring& printer, const std::wstring& port,
                                       DWORD dwLevel, DWORD* pdwJobId) {
    unsigned long result = 0;
    unsigned long job = *pdwJobId;
    unsigned long fault = 0;
    std::wstring name = StripServerName(printer);
    if (!CallRpcGuarded(
            [&] {
                result = KVMA_Open(m_hBinding.get(), name.c_str(), port.c_str(), dwLevel, &job);
            },
            &fault)) {
        TraceFault(L"KVMA_Open", fault);
        return 0;
    }
    *pdwJobId = job;
    return result;
}

BOOL CProgressRpcIF::Close(PMInterfaceHandle h) {
    long result = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { result = KVMA_Close(m_hBinding.get(), Remote(h)); }, &fault)) {
        TraceFault(L"KVMA_Close", fault);
    }
    return result != 0;
}

BOOL CProgressRpcIF::Test(PMInterfaceHandle h) {
    long result = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { result = KVMA_Test(m_hBinding.get(), Remote(h)); }, &fault)) {
        TraceFault(L"KVMA_Test", fault);
    }
    return result != 0;
}

DWORD CProgressRpcIF::GetCurrentJob(PMInterfaceHandle h) {
    unsigned long result = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { result = KVMA_GetCurrentJob(m_hBinding.get(), Remote(h)); },
                        &fault)) {
        TraceFault(L"KVMA_GetCurrentJob", fault);
    }
    return result;
}

BOOL CProgressRpcIF::TestJob(PMInterfaceHandle h, DWORD dwJob) {
    long result = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { result = KVMA_TestJob(m_hBinding.get(), Remote(h), dwJob); },
                        &fault)) {
        TraceFault(L"KVMA_TestJob", fault);
    }
    return result != 0;
}

BOOL CProgressRpcIF::SetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, const void* pData) {
    size_t size = RemoteSetJobInfoSize(dwKind);
    const byte* data = static_cast<const byte*>(pData);
    if (size == 0 || !pData) {
        size = kKvmaDummyDataSize;
        data = reinterpret_cast<const byte*>(kKvmaDummyData);
    }
    long result = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded(
            [&] {
                result = KVMA_SetJobInfo(m_hBinding.get(), Remote(h), dwJob, dwKind, data,
                                         static_cast<unsigned long>(size));
            },
            &fault)) {
        TraceFault(L"KVMA_SetJobInfo", fault);
    }
    return result != 0;
}

BOOL CProgressRpcIF::GetJobInfo(PMInterfaceHandle h, DWORD dwJob, DWORD dwKind, void* pBuffer,
                                DWORD* pdwSize) {
    // Without a buffer size the call still carries the placeholder text.
    std::vector<byte> dummy(kKvmaDummyData, kKvmaDummyData + kKvmaDummyDataSize);
    byte* buffer = static_cast<byte*>(pBuffer);
    unsigned long size = pdwSize ? *pdwSize : 0;
    if (!pdwSize || size == 0 || !pBuffer) {
        buffer = dummy.data();
        size = static_cast<unsigned long>(dummy.size());
    }
    long result = 0;
    unsigned long fault = 0;
    if (!CallRpcGuarded(
            [&] {
                result = KVMA_GetJobInfo(m_hBinding.get(), Remote(h), dwJob, dwKind, buffer, &size);
            },
            &fault)) {
        TraceFault(L"KVMA_GetJobInfo", fault);
        return FALSE;
    }
    if (pdwSize && buffer != dummy.data()) *pdwSize = size;
    return result != 0;
}

void CProgressRpcIF::StartProgress(PMInterfaceHandle h, DWORD dwJob) {
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { KVMA_StartProgress(m_hBinding.get(), Remote(h), dwJob); }, &fault)) {
        TraceFault(L"KVMA_StartProgress", fault);
    }
}

void CProgressRpcIF::EndProgress(PMInterfaceHandle h, DWORD dwJob) {
    unsigned long fault = 0;
    if (!CallRpcGuarded([&] { KVMA_EndProgress(m_hBinding.get(), Remote(h), dwJob); }, &fault)) {
        TraceFault(L"KVMA_EndProgress", fault);
    }
}
