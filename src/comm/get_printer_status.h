// One raw status reply of a printer without a monitoring run: loads a copy of the
// communication library of its own (never the shared binding), checks that the printer is the
// model its driver expects, opens the first usable status channel, reads one reply and
// unloads the library again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "comm/qx_api_defs.h"
#include "config/win_handles.h"

class TraceScope;

class CGetPrinterStatus {
  public:
    CGetPrinterStatus() = default;
    ~CGetPrinterStatus();
    CGetPrinterStatus(const CGetPrinterStatus&) = delete;
    CGetPrinterStatus& operator=(const CGetPrinterStatus&) = delete;

    // Results of a query besides the reply size and what the library passes on.
    enum Result : int {
        kNoName = -50,        // printer name missing or empty
        kNoOutput = -51,      // output pointer missing
        kNoDriver = -52,      // the printer's driver name is not readable
        kNoLibrary = -53,     // the library file did not load
        kNoEntryPoint = -54,  // an entry point is missing
        kNoChannel = -55,     // no status channel with the status mode bit
        kNoMemory = -56,      // memory or name conversion failure
        kOtherModel = -57,    // the device ID names another model
        kNoThread = -58,      // the worker of the threaded query did not start
        kFault = -99,         // a library call faulted
    };

    // One query. > 0: the reply size; *ppStatus then holds the reply and one zero byte more,
    // in a buffer that only ReleaseStatusBuffer (status_buffers.h) frees. 0: no reply. < 0: a
    // Result or a result passed on from the library. *ppStatus is null unless a buffer was
    // allocated, which also happens when the second read fails: the caller releases it then.
    int ProcMain(const wchar_t* printerName, BYTE** ppStatus);

    // The system generation: 1 to 3 for the consumer platform, 4 NT 3.51, 5 NT 4, 6 NT 5 or
    // later, 0 otherwise.
    static int CheckOSVersion();
    // The same judgement for a given version record.
    static int OsGeneration(const OSVERSIONINFOW& version);

  private:
    int StartProc(TraceScope& trace);
    HMODULE LoadQxapi(TraceScope& trace);
    int SetQxapiFunc();
    int CheckModelID(TraceScope& trace);
    int SelectChannel(TraceScope& trace);
    int GetPrnStatus(TraceScope& trace, int handle, BYTE** ppStatus);
    void EndProc(TraceScope& trace, int handle);
    // 1 with the value of the printer's driver data, or -52 when the driver is not readable.
    int GetVroDrvRegData(const wchar_t* valueName, std::wstring* value);

    PFN_QXInitialize m_pQXInitialize = nullptr;
    PFN_QXRelease m_pQXRelease = nullptr;
    PFN_QXGetAvailableChannel m_pQXGetAvailableChannel = nullptr;
    PFN_QXOpenChannel m_pQXOpenChannel = nullptr;
    PFN_QXCloseChannel m_pQXCloseChannel = nullptr;
    PFN_QXGetStatus m_pQXGetStatus = nullptr;
    PFN_QXGetDeviceID m_pQXGetDeviceID = nullptr;
    uint32_t m_dwChannel = 0;
    uint16_t m_wMode = 0;
    UniqueModule m_hQxApi;

    std::wstring m_strPrinterName;
    std::string m_strAnsiName;
};
