/*
 * On process attach, records the library's own instance, which also starts as resource module.
 */
#include <windows.h>

#include "interface/module_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        Globals().hModule = hInstance;
        Globals().hResInstance = hInstance;
    }
    return TRUE;
}
