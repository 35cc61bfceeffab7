// The driver's user-interface resource interface module, as the library calls it.
#pragma once

#include <windows.h>

struct LMW_DRIVER_INFO {
    LPCWSTR lpszDriverName;
    LPCWSTR lpszDriverDataFile;
};

extern "C" {
// version 1; *ppContext receives the module's context. 1 = success.
typedef int (*PFN_LMWInitialize)(int version, const LMW_DRIVER_INFO* info, void** ppContext);
// Size in and out in characters. 1 = success.
typedef int (*PFN_LMWGetInformation)(void* context, LPCWSTR section, LPCWSTR key, LPWSTR buffer,
                                     DWORD* size);
typedef int (*PFN_LMWGetLibraryPath)(void* context, LPWSTR buffer, DWORD* size);
typedef int (*PFN_LMWUnInitialize)(void* context);
}
