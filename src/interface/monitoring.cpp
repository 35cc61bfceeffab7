/*
 * Compares a printer's reported model with an expected one, and hands file-port jobs to a progress
 * meter. The first asks the library for the device ID and cuts the model out with
 * ModelFromDeviceID; the second takes the driver name from the shared BaseInfo, so the names must
 * be resolved beforehand.
 */
#include "interface/monitoring.h"

#include "comm/qx_api.h"
#include "config/trace_scope.h"
#include "interface/job_info.h"
#include "interface/module_state.h"
#include "window/progress_config.h"
#include "window/progress_meter.h"

int CheckModelID(const std::wstring& printerName, const std::wstring& modelID) {
    TraceScope trace(L"CheckModelID");
    trace.Write(L"Name = %ls\n", printerName.c_str());
    CQxApi api;
    if (!api.IsEnable()) {
        trace.Write(L"Error : qxapi is disable\n");
        return -1;
    }
    if (printerName.empty()) return -1;
    const std::wstring deviceID = api.QXGetDeviceID(1, &printerName);
    const int last = CQxApiBase::Instance().DeviceIDResult();
    trace.Write(L"QXAPI last error = %d\n", last);
    trace.Write(L"DeviceID : %ls\n", deviceID.c_str());
    if (deviceID.empty() && last < 0) return -1;
    const std::wstring model = ModelFromDeviceID(deviceID);
    // The empty test keeps a missing model from matching an empty modelID.
    return !model.empty() && lstrcmpiW(model.c_str(), modelID.c_str()) == 0 ? 1 : -1;
}

void WaitForPrintingCompletion(const std::wstring& printerName, const std::wstring& portName,
                               DWORD dwJobId) {
    TraceScope trace(L"WaitForPrintingCompletion");
    trace.Write(L"JobID : %08x\n", dwJobId);
    CProgressMeter meter;
    // A negative result means the meter could not start; the job is then dropped without a report
    // to the caller.
    if (meter.Initialize(printerName, portName,
                         MakeProgressMeterConfig(printerName, Globals().BaseInfo.DriverName())) <
        0) {
        return;
    }
    meter.SetOption(PM_OPTION_AUTOCLEAR, static_cast<ULONG_PTR>(-1));
    meter.AddPMJob(dwJobId, 0);
    meter.Destroy();
}
