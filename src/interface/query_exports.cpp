// Queries for other programs: the one-shot status and the ink and printer capability queries.
// The work is done below; here the queried printer becomes the library's current printer, and
// the model and cartridge checks of the layers above are handed down.
#include <process.h>

#include <string>
#include <vector>

#include "comm/ansi_name.h"
#include "comm/get_printer_status.h"
#include "comm/status_buffers.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "interface/exports.h"
#include "interface/module_state.h"
#include "interface/monitoring.h"
#include "status/ink_queries.h"
#include "status/query_printer.h"
#include "status/query_records.h"
#include "status/query_services.h"

namespace {

// Turns a null string into an empty one, since the traces print it with %ls.
const wchar_t* Text(LPCWSTR s) {
    return s != nullptr ? s : L"";
}

// The trace formats use %#x, which takes an unsigned int, so on a 64-bit build the upper half of
// an address is dropped: 0x00007FF612345678 is logged as 0x12345678. The value is good for telling
// null from set in a log, not for turning back into a pointer.
unsigned Low32(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

// The printer information record and the resource module are the library's; the queries
// borrow them for one call.
class CQueryServices : public IQueryServices {
  public:
    // Overwrites the shared printer record with the queried printer's data. An empty data file or
    // resource path is handed on as null, so the record can tell "not given" from a path.
    void Enter(const CQueryPrinter& printer) override {
        LibraryGlobals& g = Globals();
        const std::wstring& dat = printer.DatFile();
        const std::wstring& res = printer.ResPath();
        g.BaseInfo.SetPrinterInformation(
            printer.PrinterName().c_str(), printer.DriverName().c_str(), printer.PortName().c_str(),
            printer.ModelID().c_str(), dat.empty() ? nullptr : dat.c_str(),
            res.empty() ? nullptr : res.c_str(), nullptr);
        // With no module of its own the printer leaves hResInstance alone, and m_bSwapped stays
        // false so that Leave has nothing to undo.
        if (printer.ResModule() != nullptr) {
            // The call's module is freed at its end: the library's own comes back then.
            m_hPrevious = g.hResInstance;
            g.hResInstance = printer.ResModule();
            m_bSwapped = true;
        }
    }
    // Puts back the resource module only; the printer record keeps the queried printer. Clearing
    // the flag makes a second Leave without an Enter do nothing.
    void Leave() override {
        if (m_bSwapped) Globals().hResInstance = m_hPrevious;
        m_bSwapped = false;
    }
    int CheckModel(const std::wstring& printerName, const std::wstring& modelID) override {
        return CheckModelID(printerName, modelID);
    }
    // Answers with the code alone and leaves the InkCheckResult unwritten.
    int CheckPrnStatus(const std::wstring&, InkCheckResult*) override {
        return kStatusCheckMissing;
    }
    int CheckChips(const std::wstring&, InkCheckResult*) override { return kStatusCheckMissing; }

  private:
    // The printer status cannot be obtained: the cartridge checks are not part of the library
    // yet.
    static constexpr int kStatusCheckMissing = -63;
    // Holds a meaningful handle only while m_bSwapped is true; null can be a real previous value,
    // so the flag decides and not the handle.
    HINSTANCE m_hPrevious = nullptr;
    bool m_bSwapped = false;
};

// Runs before the query checks its arguments, so the pointers are logged as addresses and not read
// through.
void TraceLevelArguments(TraceScope& trace, LPCWSTR name, DWORD level, const DWORD* supportLevel,
                         const BYTE* data, const DWORD* size) {
    trace.Write(L"FriendlyName = %ls\n", Text(name));
    trace.Write(L"Level = %d\n", static_cast<int>(level));
    trace.Write(L"lpdwSupportLevel = %#x\n", Low32(supportLevel));
    trace.Write(L"lpData = %#x\n", Low32(data));
    trace.Write(L"lpdwData = %#x\n", Low32(size));
}

// No exception leaves an export: an unexpected one is the fault result.
template <typename F>
int Shielded(F&& f) {
    // The callable's own result passes through unchanged. On an exception its local objects, such
    // as a CQueryServices, are already destroyed when the handler returns the fault code.
    try {
        return f();
    } catch (...) {
        return kQueryFault;
    }
}

// The genuine-cartridge verdict of PrGetPrinterStatus2: 2 no logo error, 1 logo error, 0 when
// the query failed.
BYTE GenuineVerdict(const wchar_t* printerName) {
    // Asks twice: the first call has no detail buffer and only learns the size, the second fills a
    // buffer of that size. If the first gives -62 with size 64, 64 bytes are allocated; if the
    // second then gives 0, a summary[0] of 0 yields 2 and any other value yields 1.
    int32_t summary[2] = {};
    DWORD size = 0;
    int result = PrCheckGenuineCartridgeW(printerName, summary, nullptr, &size);
    constexpr DWORD kMaxDetail = 4096;
    // Going on needs exactly -62 and a size from 1 to 4096, so a reported size of 5000 gives 0
    // without an allocation.
    if (result != -62 || size == 0 || size > kMaxDetail) return 0;
    std::vector<BYTE> detail(size, 0);
    result = PrCheckGenuineCartridgeW(printerName, summary, detail.data(), &size);
    if (result != 0) return 0;
    return summary[0] == 0 ? 2 : 1;
}

// Carries the arguments to the worker thread and its result back. It lives on the stack of
// PrGetPrinterStatus2, which must not return before the thread has ended.
struct StatusQuery2 {
    std::wstring strPrinterName;
    BYTE** ppStatus;
    BYTE* pbyGenuine;
    int nResult;
};

unsigned __stdcall ExGetStatus2(void* param) {
    auto* query = static_cast<StatusQuery2*>(param);
    TraceScope trace(L"ExGetStatus2");
    trace.Write(L"Enter : ExGetStatus2\n");
    // The Shielded of PrGetPrinterStatus2 runs on another thread and cannot catch what ProcMain
    // throws here, so the status query has its own.
    query->nResult = Shielded([query] {
        CGetPrinterStatus status;
        return status.ProcMain(query->strPrinterName.c_str(), query->ppStatus);
    });
    // The verdict is optional and is sought even when the status query failed; it does not change
    // nResult.
    if (query->pbyGenuine != nullptr) {
        *query->pbyGenuine = 0;
        *query->pbyGenuine = GenuineVerdict(query->strPrinterName.c_str());
    }
    trace.Write(L"leave ExGetStatus2\n");
    // The exit code is not read; the outcome travels in nResult.
    return 0;
}

}  // namespace

// Does its work on the caller's thread, unlike PrGetPrinterStatus2. A null or empty name gives
// kNoName without any query.
int PrGetPrinterStatus(LPCSTR lpszPrinterName, BYTE** lppStatus) {
    TraceScope trace(L"PrGetPrinterStatus()");
    trace.Write(L"PrGetPrinterStatus : Start\n");
    int result = CGetPrinterStatus::kNoName;
    if (lpszPrinterName != nullptr && lpszPrinterName[0] != '\0') {
        const std::wstring name = FromAnsi(lpszPrinterName);
        // A name that had characters but converts to an empty string is reported as kNoMemory. The
        // cast gives both arms of the conditional the type int.
        result = name.empty() ? static_cast<int>(CGetPrinterStatus::kNoMemory) : Shielded([&] {
            CGetPrinterStatus status;
            return status.ProcMain(name.c_str(), lppStatus);
        });
    }
    trace.Write(L"PrGetPrinterStatus : end\n");
    return result;
}

int PrGetPrinterStatus2(LPCWSTR lpszPrinterName, BYTE** lppStatus, BYTE* lpbyGenuine) {
    TraceScope trace(L"PrGetPrinterStatus2()");
    if (lpszPrinterName == nullptr || lpszPrinterName[0] == L'\0')
        return CGetPrinterStatus::kNoName;
    if (lppStatus == nullptr) return CGetPrinterStatus::kNoOutput;
    return Shielded([&] {
        // The result starts as kNoThread and is overwritten by the thread once its status query
        // returns.
        StatusQuery2 query{lpszPrinterName, lppStatus, lpbyGenuine, CGetPrinterStatus::kNoThread};
        // The library runs on a thread of this module, whatever the caller's thread is.
        UniqueHandle thread(reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, &ExGetStatus2, &query, 0, nullptr)));
        // _beginthreadex reports failure as 0, which becomes a null handle here. On success the
        // handle is ours to close, which UniqueHandle does.
        if (!thread) {
            trace.Write(L"Error _beginthreadex\n");
            return static_cast<int>(CGetPrinterStatus::kNoThread);
        }
        trace.Write(L"Enter WaitForSingleObject(hThread)\n");
        // The wait has no time limit because the thread writes into query and through the caller's
        // pointers; leaving earlier would let it write into a dead stack frame.
        WaitForSingleObject(thread.get(), INFINITE);
        trace.Write(L"Leave WaitForSingleObject(hThread)\n");
        // Needs no lock, as the thread has ended by now.
        return query.nResult;
    });
}

// Null is accepted and ignored. A pointer that ReleaseStatusBuffer turns down is only logged, so
// the caller learns nothing of it.
void PrReleasePrinterStatus(BYTE* lpStatus) {
    TraceScope trace(L"PrReleasePrinterStatus()");
    if (lpStatus == nullptr) return;
    if (!ReleaseStatusBuffer(lpStatus)) trace.Write(L"Error : Buffer Free\n");
}

int PrGetVroSpec(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                 DWORD* lpdwData) {
    TraceScope trace(L"PrGetVroSpec()");
    TraceLevelArguments(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData);
    return Shielded([&] {
        // A fresh object for each call, so the saved module handle belongs to this query alone.
        CQueryServices services;
        return QueryVroSpec(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData,
                            services);
    });
}

int PrGetStaticInkInfo(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                       DWORD* lpdwData) {
    TraceScope trace(L"PrGetStaticInkInfo()");
    TraceLevelArguments(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData);
    return Shielded([&] {
        // Takes no IQueryServices, unlike the other level queries here, so the module swap above
        // plays no part in it.
        return QueryStaticInkInfo(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData);
    });
}

int PrGetInkStatus(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                   DWORD* lpdwData) {
    TraceScope trace(L"PrGetInkStatus()");
    TraceLevelArguments(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData);
    return Shielded([&] {
        CQueryServices services;
        return QueryInkStatus(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData,
                              services);
    });
}

int PrGetInkStatusEx(LPCWSTR FriendlyName, DWORD Level, DWORD* lpdwSupportLevel, BYTE* lpData,
                     DWORD* lpdwData) {
    TraceScope trace(L"PrGetInkStatusEx()");
    TraceLevelArguments(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData);
    return Shielded([&] {
        CQueryServices services;
        return QueryInkStatusEx(trace, FriendlyName, Level, lpdwSupportLevel, lpData, lpdwData,
                                services);
    });
}

int PrGetVroMonitorTimer(LPCWSTR FriendlyName, int* lpbNetwork, int* lpnInterval) {
    TraceScope trace(L"PrGetVroMonitorTimer()");
    trace.Write(L"FriendlyName = %ls\n", Text(FriendlyName));
    return Shielded([&] {
        CQueryServices services;
        return QueryVroMonitorTimer(trace, FriendlyName, lpbNetwork, lpnInterval, services);
    });
}

int PrGetInkName(LPCWSTR FriendlyName, DWORD dwColorCode, LPWSTR lpszName, DWORD* lpdwData) {
    TraceScope trace(L"PrGetInkName()");
    trace.Write(L"FriendlyName = %ls\n", Text(FriendlyName));
    trace.Write(L"dwColorCode = %#x\n", static_cast<unsigned>(dwColorCode));
    trace.Write(L"lpdwData = %#x\n", Low32(lpdwData));
    return Shielded([&] {
        CQueryServices services;
        return QueryInkName(trace, FriendlyName, dwColorCode, lpszName, lpdwData, services);
    });
}
