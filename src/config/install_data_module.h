// Binding of the driver's install-data module. While it is bound, machine-key reads of the
// redirect-aware key object go through the module's ordinals 4, 11 and 7.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"

class CInstallDataModule {
  public:
    enum Kind { kByPrinterName = 1, kByDriverName = 2 };
    static constexpr int kOrdinalCount = 20;

    // The one binding of the process.
    static CInstallDataModule& Instance();

    // 1 bound (or already bound); 0 on a platform older than NT 5; -1 when the module cannot
    // be found or loaded.
    int Bind(int kind, const std::wstring& name);
    // Ends the redirection and unloads the module; nothing happens when it is not bound.
    void Unbind();
    bool IsRedirected() const;

    // Ordinals 4, 11 and 7: registry results; ERROR_INVALID_FUNCTION when not bound.
    LONG OpenKey(HKEY root, const wchar_t* subKey, REGSAM access, HKEY* key) const;
    LONG QueryValue(HKEY key, const wchar_t* name, BYTE* data, DWORD* size) const;
    LONG CloseKey(HKEY key) const;

  private:
    CInstallDataModule();
    ~CInstallDataModule();
    CInstallDataModule(const CInstallDataModule&) = delete;
    CInstallDataModule& operator=(const CInstallDataModule&) = delete;

    mutable SRWLOCK m_Lock = SRWLOCK_INIT;  // calls share it; binding and unbinding own it
    UniqueModule m_hModule;
    FARPROC m_Procs[kOrdinalCount + 1] = {};  // by ordinal; index 0 unused
};
