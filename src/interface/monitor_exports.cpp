// The monitoring exports: start a run, open the status channel, check the model, learn the
// period, poll, end. One monitoring run per process.
#include <cstring>
#include <memory>
#include <vector>

#include "comm/qx_api_channel.h"
#include "config/driver_paths.h"
#include "config/private_registry.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/target_defaults.h"
#include "config/target_key.h"
#include "config/trace_scope.h"
#include "interface/export_guard.h"
#include "interface/exports.h"
#include "interface/job_info.h"
#include "interface/module_state.h"
#include "interface/monitoring.h"
#include "interface/status_poll.h"
#include "resource_ids.h"

namespace {

// Hosts may pass null names, while %ls formatting and the construction of a std::wstring both need
// a real string.
const wchar_t* Text(LPCWSTR s) {
    return s != nullptr ? s : L"";
}

// The printer by name (type 1), or by port (type 0) when it has no name.
void OpenName(const CBaseInfo& info, int* nameType, std::wstring* name) {
    // When both names are empty the result is type 0 with an empty name, which is why GetChannel
    // tests HasName before it searches for a channel.
    if (!info.PrinterName().empty()) {
        *nameType = 1;
        *name = info.PrinterName();
    } else {
        *nameType = 0;
        *name = info.PortName();
    }
}

// The api object lives only for this call, so a true answer does not keep the library for the
// caller. Code that goes on to use the library needs a reference of its own.
bool LibraryAvailable() {
    CQxApi api;
    return api.IsEnable();
}

// Closes the run's channel while the run's reference keeps the library loaded.
void CloseRunChannel(MonitorBuffer& run) {
    // Handles of 0 or below were never opened and are not passed on. The fields are cleared in
    // either case, so calling this twice closes the channel once. hMonWnd stays, as it belongs to
    // the run and not to the channel.
    if (run.hChannel > 0) {
        CQxApi api;
        api.QXCloseChannel(run.hChannel);
    }
    run.dwChannel = 0;
    run.wMode = 0;
    run.hChannel = 0;
}

// Reads a blob whose first field states its size; a null blob has none.
std::vector<uint8_t> CopyJobInfo(const BYTE* jobInfo) {
    if (jobInfo == nullptr) return {};
    uint32_t total = 0;
    // memcpy is used because the host's pointer need not be aligned for a 32-bit read.
    std::memcpy(&total, jobInfo, sizeof(total));
    // Accepts stated sizes from 24 to 1048576 bytes. Anything else yields an empty copy, which
    // ReadJobInfo treats as a blob without entries, so a bad size never stops the start of a run
    // by itself.
    if (total < kJobInfoHeaderSize || total > kJobInfoMaxSize) return {};
    return std::vector<uint8_t>(jobInfo, jobInfo + total);
}

int SetRegDefaultValue(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                       LPCWSTR DatFileName) {
    TraceScope trace(L"PrSetRegDefaultValue()");
    trace.Write(
        L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls, DatFileName : %ls\n",
        Text(PrinterName), Text(DriverName), Text(PortName), Text(ModelID), Text(DatFileName));
    std::wstring datFile = Text(DatFileName);
    // A data file named by the host wins. The search runs only when none was given, and it needs a
    // model ID to search with.
    if (datFile.empty() && ModelID != nullptr && ModelID[0] != L'\0') {
        datFile = FindProfilePath(Text(PrinterName), Text(DriverName), ModelID);
    }
    CBaseInfo& info = Globals().BaseInfo;
    const int filled = info.SetPrinterInformation(PrinterName, DriverName, PortName, ModelID,
                                                  datFile.c_str(), nullptr, nullptr);
    trace.Write(L"SetPrinterInformation : Result : %d\n", filled);
    if (filled < 0) return 1;
    std::wstring keyPath;
    // Uses the printer name held by BaseInfo after resolving, not the raw argument, which may be
    // null. This is why the names must be resolved before the key is looked up.
    if (GetTargetPrnKey(info.PrinterName(), false, &keyPath) != 0) {
        trace.Write(L"ERROR : GetTargetPrnKey Not Found!!\n");
        return 1;
    }
    trace.Write(L"Call : SetRegDefaultValue()\n");
    trace.Write(L"lpszDatFileName = %ls, lpszModelID = %ls, szRegName = %ls\n", datFile.c_str(),
                info.ModelID().c_str(), keyPath.c_str());
    return SeedTargetDefaults(datFile, info.ModelID(), keyPath);
}

int ReleaseRegistry(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID) {
    TraceScope trace(L"PrReleaseRegistry()");
    trace.Write(L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls\n",
                Text(PrinterName), Text(DriverName), Text(PortName), Text(ModelID));
    const int filled = Globals().BaseInfo.SetPrinterInformation(PrinterName, DriverName, PortName,
                                                                ModelID, nullptr, nullptr, nullptr);
    trace.Write(L"SetPrinterInformation : Result : %d\n", filled);
    return filled >= 0 ? 0 : 1;
}

int MonitoringStart(HWND hMonWnd, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName,
                    LPCWSTR ModelID, LPCWSTR DatFileName, LPCWSTR ResourceName,
                    const BYTE* JobInfo) {
    TraceScope trace(L"PrMonitoringStart()");
    trace.Write(
        L"PrinterName : %ls, DriverName : %ls, PortName : %ls, ModelID : %ls, DatFileName "
        L": %ls, ResourceName : %ls, hMonWnd : %x\n",
        Text(PrinterName), Text(DriverName), Text(PortName), Text(ModelID), Text(DatFileName),
        Text(ResourceName), static_cast<unsigned>(reinterpret_cast<uintptr_t>(hMonWnd)));
    LibraryGlobals& g = Globals();
    const int filled = g.BaseInfo.SetPrinterInformation(PrinterName, DriverName, PortName, ModelID,
                                                        DatFileName, ResourceName, nullptr);
    trace.Write(L"SetPrinterInformation : Result : %d\n", filled);

    // The blob is copied before it is parsed, so the parser works with a known size. For an empty
    // copy, data() may be null, which ReadJobInfo accepts.
    const std::vector<uint8_t> blob = CopyJobInfo(JobInfo);
    uint32_t jobId = 0;
    // Tested before the library and before filled, so a file-port job goes to the progress meter
    // even when the names did not resolve or the library is unavailable. It returns 1 because no
    // monitoring run was opened.
    if (IsPrintingPortFile(blob.data(), blob.size(), &jobId)) {
        WaitForPrintingCompletion(Text(PrinterName), Text(PortName), jobId);
        return 1;
    }
    // The availability test keeps the library loaded until the run holds its own reference.
    CQxApi probe;
    if (!probe.IsEnable()) return 1;
    // The outcome of resolving the names is acted on only here, since the file-port path above
    // does not depend on it.
    if (filled < 0) {
        trace.Write(L"PrMonitoringStart() Exit\n");
        return 1;
    }
    // A second start without an end in between keeps the first run with its window handle, takes
    // no further reference and still returns 0. One buffer therefore always pairs with one
    // reference, which MonitoringEnd relies on when it releases exactly once.
    if (!g.pMonitorBuffer) {
        g.pMonitorBuffer = std::make_unique<MonitorBuffer>();
        g.pMonitorBuffer->hMonWnd = hMonWnd;
        CQxApiBase::Instance().AddRef();  // the run's one reference, dropped by its end
    }
    trace.Write(L"PrMonitoringStart() Exit\n");
    return 0;
}

int GetChannel(DWORD* pdwChannel) {
    TraceScope trace(L"PrGetChannel()");
    // Cleared before the first check, so every early return leaves the host with 0 and not a stale
    // channel number.
    if (pdwChannel != nullptr) *pdwChannel = 0;
    LibraryGlobals& g = Globals();
    if (!g.pMonitorBuffer) {
        trace.Write(L"PrGetChannel : error : NULL == pMonitorBuffer\n");
        return 1;
    }
    if (g.BaseInfo.IsEnablePrnInfo() < 0) {
        trace.Write(L"PrGetChannel : error : printerinfo is disable\n");
        return 1;
    }
    if (!LibraryAvailable()) {
        trace.Write(L"PrGetChannel : error : qxapi is disable\n");
        return 1;
    }
    int nameType = 1;
    std::wstring name;
    OpenName(g.BaseInfo, &nameType, &name);
    trace.Write(L"pOpenName = %ls\n", name.c_str());
    // The selector finds the channel by name type and name; its selected entry later supplies the
    // mode stored in the run.
    CQxApiChannel selector(nameType, name.c_str(), 0, kModeMaskCommand);
    if (!selector.IsEnable() || !selector.HasName()) {
        trace.Write(L"PrGetChannel : error : channel is disable\n");
        return 1;
    }
    const uint32_t channel = selector.SearchStatusChannel();
    trace.Write(L"PrGetChannel : dwStatusChannelNo = 0x%x\n", channel);
    if (channel == 0) {
        trace.Write(L"PrGetChannel : error : 0 == dwStatusChannelNo\n");
        return 1;
    }
    // The number is handed out before the channel is opened. If opening fails, the host gets
    // return value 1 together with a non-zero channel.
    if (pdwChannel != nullptr) *pdwChannel = channel;
    // A channel of an earlier call is closed, never left open behind the new one.
    CloseRunChannel(*g.pMonitorBuffer);
    // Stays 0 when the selector holds no selected entry. GetTimerValue takes a stored mode of 0 as
    // unknown and looks the mode up itself when it is given a channel number.
    const uint16_t mode = selector.IsSelected() ? selector.SelectedEntry().wMode : 0;
    // Opened on the shared instance and kept in the run buffer, so the handle outlives this
    // function and CloseRunChannel can close it later.
    const int handle = CQxApiBase::Instance().QXOpenChannel(nameType, name, channel);
    trace.Write(L"PrGetChannel : StatusChannelHandle : %d\n", handle);
    if (handle <= 0) {
        trace.Write(L"PrGetChannel : error : 0 >= (int)dwStatusChannelHandle\n");
        return 1;
    }
    // Written only after a successful open. On failure the buffer keeps the zeros left by
    // CloseRunChannel, so no half-opened channel is recorded.
    g.pMonitorBuffer->dwChannel = channel;
    g.pMonitorBuffer->wMode = mode;
    g.pMonitorBuffer->hChannel = handle;
    return 0;
}

int CheckRunModel() {
    TraceScope trace(L"PrCheckModelID()");
    LibraryGlobals& g = Globals();
    if (!g.pMonitorBuffer) {
        trace.Write(L"PrCheckModelID : error : NULL == pMonitorBuffer\n");
        return 0;
    }
    if (g.BaseInfo.IsEnablePrnInfo() < 0) {
        trace.Write(L"PrCheckModelID : error : 0 > pBaseInfo->IsEnablePrnInfo()\n");
        return 0;
    }
    CQxApi api;
    if (!api.IsEnable()) return 0;
    int nameType = 1;
    std::wstring name;
    OpenName(g.BaseInfo, &nameType, &name);
    const std::wstring model = ModelFromDeviceID(api.QXGetDeviceID(nameType, &name));
    // An unreadable device ID and one without a model field both end here as 0, so 2 is kept for a
    // printer that really named a different model.
    if (model.empty()) return 0;
    // lstrcmpiW ignores case, so a model that differs only in capitals still counts as a match.
    return lstrcmpiW(model.c_str(), g.BaseInfo.ModelID().c_str()) == 0 ? 1 : 2;
}

int GetStatus(int iEnableGetStatusErr, int* pbPopup, int* pbSoundPlay, int* pbPrinting,
              int* pnRealStatusNo, int* pnSimpleStatusNo) {
    TraceScope trace(L"PrGetStatus()");
    // The pointers are passed on unchecked, and their order here must follow the member order of
    // StatusPollOutputs. All but the popup pointer's neighbours share the type int*, so the
    // compiler would not notice a swap.
    StatusPollOutputs out{pbPopup, pbSoundPlay, pbPrinting, pnRealStatusNo, pnSimpleStatusNo};
    return PollPrinterStatus(trace, iEnableGetStatusErr, out);
}

int MonitoringEnd(void) {
    TraceScope trace(L"PrMonitoringEnd()");
    CQxApiBase& base = CQxApiBase::Instance();
    if (!base.IsEnabled()) return 1;
    LibraryGlobals& g = Globals();
    // Only the run's own reference is dropped; other holders keep theirs.
    if (!g.pMonitorBuffer) return 0;
    CloseRunChannel(*g.pMonitorBuffer);
    g.pMonitorBuffer.reset();
    ReleasePollStatusInfo();
    base.Release();
    base.Destroy();
    return 0;
}

int GetTimerValue(DWORD dwChannel, int* pbNetwork) {
    TraceScope trace(L"PrGetTimerValue()");
    LibraryGlobals& g = Globals();
    const CBaseInfo& info = g.BaseInfo;
    // A run must be open even when the host passes a channel number, since the mode stored in the
    // run is consulted first.
    if (info.IsEnablePrnInfo() < 0 || !g.pMonitorBuffer) return -1;
    const uint16_t runMode = g.pMonitorBuffer->wMode;
    uint16_t mode = runMode;
    // dwChannel matters only while the run has no mode of its own. The lookup goes by printer name
    // (type 1), without the fallback to the port that OpenName offers, and a channel that cannot
    // be selected gives -1.
    if (dwChannel != 0 && runMode == 0) {
        CQxApiChannel channel(1, info.PrinterName().c_str(), 0, kModeMaskStatus);
        if (!channel.IsEnable() || channel.SelectChannel(dwChannel, kModeMaskStatus) != 1) {
            return -1;
        }
        mode = channel.SelectedEntry().wMode;
    }
    const bool network = (mode & kQxModeNetwork) != 0;
    if (pbNetwork != nullptr) *pbNetwork = network ? 1 : 0;
    // The value lies under the driver's key, with separate names for network and local printers,
    // so the mode must be settled before this read.
    const std::wstring text = GetPrivateRegString(
        info.PrinterName(), info.DriverName(), regnames::kDriverKeyPrefix + info.DriverName(),
        network ? regnames::kNetworkMonitoringTimer : regnames::kLocalMonitoringTimer);
    trace.Write(network ? L"cDatReader.GetPrivateRegString : strTimer : %ls\n"
                        : L"scDatReader.GetPrivateRegString : strTimer : %ls\n",
                text.c_str());
    trace.Write(L"Get Timer String(for Registry) : %ls\n", text.c_str());
    if (!text.empty()) {
        // Only the part before the first comma counts: "5,10" gives 5. Without a comma, find
        // returns npos and substr takes the whole text.
        const int period = _wtoi(text.substr(0, text.find(L',')).c_str());
        // _wtoi gives 0 for text that does not start with a number. Such a setting ends in -1; the
        // resource period is used only when the registry text is empty.
        if (period == 0) return -1;
        trace.Write(L"Return, Timer Value(for Registry) : %d\n", period);
        return period;
    }
    // Loaded as data only, so none of the module's code runs; the handle is released when the
    // function returns.
    UniqueModule resources(
        LoadLibraryExW(info.ResourceName().c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!resources) return -1;
    int period = _wtoi(LoadResString(IDS_MONITOR_PERIOD, resources.get()).c_str());
    // The period is tripled only when the network mode came from the dwChannel lookup: a resource
    // value of 5 becomes 15. A run that already stored a network mode gets the plain 5, and
    // registry periods are never tripled.
    if (dwChannel != 0 && runMode == 0 && network) period *= 3;
    trace.Write(L"Return, Timer Value(for Resource) : %d\n", period);
    return period;
}

}  // namespace

// The second argument to GuardExport is the code this export's body also uses for failure. It
// differs between exports, so a new one must pass the value its own hosts read as a refusal.
int PrSetRegDefaultValue(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID,
                         LPCWSTR DatFileName) {
    return GuardExport(L"PrSetRegDefaultValue()", 1, [&] {
        return SetRegDefaultValue(PrinterName, DriverName, PortName, ModelID, DatFileName);
    });
}

int PrReleaseRegistry(LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName, LPCWSTR ModelID) {
    return GuardExport(L"PrReleaseRegistry()", 1,
                       [&] { return ReleaseRegistry(PrinterName, DriverName, PortName, ModelID); });
}

int PrMonitoringStart(HWND hMonWnd, LPCWSTR PrinterName, LPCWSTR DriverName, LPCWSTR PortName,
                      LPCWSTR ModelID, LPCWSTR DatFileName, LPCWSTR ResourceName,
                      const BYTE* JobInfo) {
    return GuardExport(L"PrMonitoringStart()", 1, [&] {
        return MonitoringStart(hMonWnd, PrinterName, DriverName, PortName, ModelID, DatFileName,
                               ResourceName, JobInfo);
    });
}

int PrGetChannel(DWORD* pdwChannel) {
    return GuardExport(L"PrGetChannel()", 1, [&] { return GetChannel(pdwChannel); });
}

// Passes 0 and not 1, because 1 means a matching model here.
int PrCheckModelID(void) {
    return GuardExport(L"PrCheckModelID()", 0, [] { return CheckRunModel(); });
}

int PrGetStatus(int iEnableGetStatusErr, int* pbPopup, int* pbSoundPlay, int* pbPrinting,
                int* pnRealStatusNo, int* pnSimpleStatusNo) {
    return GuardExport(L"PrGetStatus()", -1, [&] {
        return GetStatus(iEnableGetStatusErr, pbPopup, pbSoundPlay, pbPrinting, pnRealStatusNo,
                         pnSimpleStatusNo);
    });
}

int PrMonitoringEnd(void) {
    return GuardExport(L"PrMonitoringEnd()", 1, [] { return MonitoringEnd(); });
}

// Passes -1, as 0 or 1 could be taken for a period.
int PrGetTimerValue(DWORD dwChannel, int* pbNetwork) {
    return GuardExport(L"PrGetTimerValue()", -1,
                       [&] { return GetTimerValue(dwChannel, pbNetwork); });
}
