/*
 * Turns the resource string IDS_MONITOR_PERIOD into the polling period, tracing both the plain
 * number and the value TimerDefFromText makes of it.
 */
#include "window/detail_start.h"

#include "config/res_string.h"
#include "resource_ids.h"
#include "config/trace_scope.h"
#include "window/detail_status_rules.h"

int LoadTimerDef(HMODULE resources) {
    TraceScope trace(L"GetTimerNum()");
    const std::wstring text = LoadResString(IDS_MONITOR_PERIOD, resources);
    trace.Write(L"nTimer = %d\n", _wtoi(text.c_str()));
    const int timerDef = TimerDefFromText(text.c_str());
    trace.Write(L"TIMERDEF = %d\n", timerDef);
    return timerDef;
}
