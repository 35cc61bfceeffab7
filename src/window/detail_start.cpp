#include "window/detail_start.h"

#include <winspool.h>

#include "config/printer_handle.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "resource_ids.h"
#include "config/trace_scope.h"
#include "window/detail_status_rules.h"

bool IsStatusMonitorOff(const std::wstring& printerName) {
    if (printerName.empty()) return false;
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return true;
    DWORD type = 0, value = 0, needed = 0;
    const DWORD rc =
        GetPrinterDataW(printer.get(), const_cast<LPWSTR>(regnames::kVroSetting), &type,
                        reinterpret_cast<BYTE*>(&value), sizeof(value), &needed);
    return rc == ERROR_SUCCESS && needed == sizeof(value) && value == 1;
}

int LoadTimerDef(HMODULE resources) {
    TraceScope trace(L"GetTimerNum()");
    const std::wstring text = LoadResString(IDS_MONITOR_PERIOD, resources);
    trace.Write(L"nTimer = %d\n", _wtoi(text.c_str()));
    const int timerDef = TimerDefFromText(text.c_str());
    trace.Write(L"TIMERDEF = %d\n", timerDef);
    return timerDef;
}
