// The ink and capability queries behind the exports of the same names. Each resolves the
// printer itself and fills a caller-sized record; every size is checked before the first byte
// of a record is written. Results: 0 or a QueryResult code (query_records.h), or the result
// of the model check or the cartridge check passed on.
#pragma once

#include <windows.h>

class TraceScope;
class IQueryServices;

int QueryVroSpec(TraceScope& trace, const wchar_t* printerName, DWORD level, DWORD* supportLevel,
                 BYTE* data, DWORD* size, IQueryServices& services);
int QueryStaticInkInfo(TraceScope& trace, const wchar_t* printerName, DWORD level,
                       DWORD* supportLevel, BYTE* data, DWORD* size);
int QueryInkStatus(TraceScope& trace, const wchar_t* printerName, DWORD level, DWORD* supportLevel,
                   BYTE* data, DWORD* size, IQueryServices& services);
int QueryInkStatusEx(TraceScope& trace, const wchar_t* printerName, DWORD level,
                     DWORD* supportLevel, BYTE* data, DWORD* size, IQueryServices& services);
// length: in the caller's buffer size, out the needed size, in characters with the terminator.
int QueryInkName(TraceScope& trace, const wchar_t* printerName, DWORD colorCode, wchar_t* name,
                 DWORD* length, IQueryServices& services);
int QueryVroMonitorTimer(TraceScope& trace, const wchar_t* printerName, int* network, int* interval,
                         IQueryServices& services);

// Shared by the queries: the argument checks that come before any work.
int CheckQueryName(const wchar_t* printerName);
// -58 for any level but 1; the supported level is written back when that pointer is given.
int CheckQueryLevel(DWORD level, DWORD* supportLevel);
// Both, name first.
int CheckLevelQuery(const wchar_t* printerName, DWORD level, DWORD* supportLevel);
