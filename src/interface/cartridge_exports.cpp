// Genuine cartridge query.
// Exports whose behaviour is not built yet answer with their refusal code, a clean "no".
#include "interface/exports.h"

#include "config/trace_scope.h"

int PrCheckGenuineCartridgeA(LPCSTR, void*, void*, DWORD*) {
    TraceScope trace(L"PrCheckGenuineCartridgeA()");
    return -63;
}

int PrCheckGenuineCartridgeW(LPCWSTR, void*, void*, DWORD*) {
    TraceScope trace(L"PrCheckGenuineCartridgeW()");
    return -63;
}
