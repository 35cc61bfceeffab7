// Stand-in of the print server's progress-meter service: serves the interface's procedures
// from a job script on local RPC (endpoint registered with the endpoint mapper) and/or on the
// named pipe "\pipe\" + service name.
//
// kvpmsrv --script <file> --log <file> [--lrpc] [--pipe <service>] --ready <event>
//         --stop <event> [--parent <pid>]
#include <windows.h>

#include <rpc.h>

#include <cstring>
#include <memory>
#include <string>

#include "pm_host.h"
#include "progress_rpc.h"

namespace {

// Set in wmain before listening starts and not replaced afterwards, which is why the procedures
// below use it without a null check.
std::unique_ptr<PmSimulator> g_sim;
// Last context number given out by KVMA_Load; RPC calls may run on several threads, so it is
// raised with an interlocked increment.
LONG g_lNextContext = 0;

struct Options {
    std::wstring script, log, pipe, ready, stop;
    bool lrpc = false;
    DWORD parent = 0;
};

// An option that needs a value but stands last fails its hasValue test and falls through to the
// final branch, so it is refused like an unknown one.
bool ParseOptions(int argc, wchar_t** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == L"--lrpc") {
            o->lrpc = true;
        } else if (hasValue && arg == L"--script") {
            o->script = argv[++i];
        } else if (hasValue && arg == L"--log") {
            o->log = argv[++i];
        } else if (hasValue && arg == L"--pipe") {
            o->pipe = argv[++i];
        } else if (hasValue && arg == L"--ready") {
            o->ready = argv[++i];
        } else if (hasValue && arg == L"--stop") {
            o->stop = argv[++i];
        } else if (hasValue && arg == L"--parent") {
            o->parent = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        } else {
            return false;
        }
    }
    // The script, the stop event and at least one transport are required; the log, the ready event
    // and the parent may be left out.
    return !o->script.empty() && !o->stop.empty() && (o->lrpc || !o->pipe.empty());
}

}  // namespace

// The RPC stubs allocate and release argument memory through this pair, so both must use the same
// heap.
extern "C" void* __RPC_USER MIDL_user_allocate(size_t size) {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
extern "C" void __RPC_USER MIDL_user_free(void* p) {
    HeapFree(GetProcessHeap(), 0, p);
}

void KVMA_Reserved0(handle_t) {}
void KVMA_Reserved3(handle_t) {}
void KVMA_Reserved4(handle_t) {}
void KVMA_Reserved5(handle_t) {}
void KVMA_Reserved9(handle_t) {}
void KVMA_Reserved10(handle_t) {}
void KVMA_Reserved14(handle_t) {}

ULONG KVMA_Load(handle_t, const WCHAR* printer, const WCHAR* module) {
    g_sim->Note("load printer=" + Narrow(printer) + " module=" + Narrow(module));
    return static_cast<ULONG>(InterlockedIncrement(&g_lNextContext));
}

LONG KVMA_Free(handle_t, ULONG context) {
    g_sim->Note("free context=" + std::to_string(context));
    // Only the range is checked: after three loads, contexts 1 to 3 give 1, while 0 and 4 give 0.
    return context != 0 && context <= static_cast<ULONG>(g_lNextContext) ? 1 : 0;
}

ULONG KVMA_Open(handle_t, const WCHAR* printer, const WCHAR* port, ULONG level, ULONG* jobId) {
    // The job number goes in as a spooler id and comes back as the simulator's own job number;
    // without a match it stays as it was and the handle is 0.
    uint32_t job = *jobId;
    uint32_t h = g_sim->Open(Narrow(printer), Narrow(port), level, &job);
    *jobId = job;
    return h;
}

LONG KVMA_Close(handle_t, ULONG h) {
    return g_sim->Close(h);
}
LONG KVMA_Test(handle_t, ULONG h) {
    return g_sim->Test(h);
}
ULONG KVMA_GetCurrentJob(handle_t, ULONG h) {
    return g_sim->GetCurrentJob(h);
}
LONG KVMA_TestJob(handle_t, ULONG h, ULONG job) {
    return g_sim->TestJob(h, job);
}

LONG KVMA_SetJobInfo(handle_t, ULONG h, ULONG job, ULONG kind, const byte* data, ULONG size) {
    // Unlike the in-process module, the remote form knows the byte count, so the simulator can log
    // it and recognise the 15-byte dummy.
    return g_sim->SetJobInfo(h, job, kind, data, static_cast<long>(size));
}

LONG KVMA_GetJobInfo(handle_t, ULONG h, ULONG job, ULONG kind, byte* buffer, ULONG* size) {
    // This has to run before GetJobInfo, which may overwrite the buffer that still holds the
    // client's marker.
    if (*size == 15 && std::memcmp(buffer, "KVMA_DUMMY_DATA", 15) == 0) {
        g_sim->Note("get kind=" + std::to_string(kind) + " dummy");
    }
    uint32_t bytes = *size;
    LONG ok = g_sim->GetJobInfo(h, job, kind, buffer, &bytes);
    // On failure the caller's size stays untouched.
    if (ok) *size = bytes;
    return ok;
}

void KVMA_StartProgress(handle_t, ULONG h, ULONG job) {
    g_sim->StartProgress(h, job);
}
void KVMA_EndProgress(handle_t, ULONG h, ULONG job) {
    g_sim->EndProgress(h, job);
}

// Setup runs in a fixed order: script, transports, interface, endpoint mapper, listening, then the
// ready signal. Each setup step that is checked has its own exit code, from 2 for bad options to 8
// for a failed listen.
int wmain(int argc, wchar_t** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) return 2;
    g_sim = LoadPmSimulator(o.script, o.log);
    if (!g_sim) return 3;
    // No endpoint name is given, so the runtime picks one; clients can find it only through the
    // endpoint mapper registration further down.
    if (o.lrpc && RpcServerUseProtseqW(reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(L"ncalrpc")),
                                       RPC_C_PROTSEQ_MAX_REQS_DEFAULT, nullptr) != RPC_S_OK) {
        return 4;
    }
    // A service name "abc" gives the fixed endpoint \pipe\abc, which clients can address without
    // the mapper.
    std::wstring endpoint = L"\\pipe\\" + o.pipe;
    if (!o.pipe.empty() &&
        RpcServerUseProtseqEpW(reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(L"ncacn_np")),
                               RPC_C_PROTSEQ_MAX_REQS_DEFAULT,
                               reinterpret_cast<RPC_WSTR>(endpoint.data()), nullptr) != RPC_S_OK) {
        return 5;
    }
    // With no manager vector passed, the runtime uses the stub's default one, which leads to the
    // KVMA_ functions above.
    if (RpcServerRegisterIfEx(KvProgressMeterRpc_v1_0_s_ifspec, nullptr, nullptr, 0,
                              RPC_C_LISTEN_MAX_CALLS_DEFAULT, nullptr) != RPC_S_OK) {
        return 6;
    }
    RPC_BINDING_VECTOR* bindings = nullptr;
    if (o.lrpc) {
        // The vector covers the bindings of all transports in use, so with both enabled the pipe
        // is registered with the mapper as well.
        if (RpcServerInqBindings(&bindings) != RPC_S_OK ||
            RpcEpRegisterW(KvProgressMeterRpc_v1_0_s_ifspec, bindings, nullptr,
                           reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(L"kvpmsrv"))) !=
                RPC_S_OK) {
            return 7;
        }
    }
    // TRUE makes the call return at once; requests are served on the runtime's threads while this
    // one waits for the end.
    if (RpcServerListen(1, RPC_C_LISTEN_MAX_CALLS_DEFAULT, TRUE) != RPC_S_OK) return 8;
    g_sim->Note("listening");

    // The stop event is created before ready is signalled, so whoever waits for ready can then
    // open it by name.
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, o.stop.c_str());
    // A process handle becomes signalled when the process ends, so the service also stops when its
    // parent goes away.
    HANDLE parent = o.parent ? OpenProcess(SYNCHRONIZE, FALSE, o.parent) : nullptr;
    if (!o.ready.empty()) {
        // The ready event must already exist; if it cannot be opened, the service runs on without
        // signalling.
        HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, o.ready.c_str());
        if (ready) {
            SetEvent(ready);
            CloseHandle(ready);
        }
    }
    HANDLE waits[2] = {stop, parent};
    // Without a usable parent handle only the first entry is waited on, because a null handle
    // would make the wait fail.
    WaitForMultipleObjects(parent ? 2 : 1, waits, FALSE, INFINITE);

    if (bindings) {
        // The mapper entries are removed while the binding vector that identifies them still
        // exists.
        RpcEpUnregister(KvProgressMeterRpc_v1_0_s_ifspec, bindings, nullptr);
        RpcBindingVectorFree(&bindings);
    }
    RpcMgmtStopServerListening(nullptr);
    RpcServerUnregisterIf(nullptr, nullptr, FALSE);
    if (parent) CloseHandle(parent);
    CloseHandle(stop);
    g_sim->Note("stopped");
    return 0;
}
