// The version dialog (template 104): versions of the driver, the monitor program, this library,
// the communication library and its receiving component.
#pragma once

#include <string>

#include "window/base/modeless_dialog.h"

struct VersionSources {
    std::wstring printerName;
    std::wstring driverName;
    std::wstring datFile;
    std::wstring modelId;
    HMODULE libraryModule = nullptr;  // this library; null: the running program's module
};

class CVersionDialog : public CModelessDialog {
  public:
    CVersionDialog(HMODULE resModule, VersionSources sources);

    // The texts the dialog shows; empty for a hidden line.
    std::wstring Text(int control) const;

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void SetVersion(int control, const std::wstring& version, int label = 0);
    void Hide(int control, int label = 0);
    std::wstring ProgramPath(const wchar_t* valueName, const wchar_t* defaultFile) const;

    VersionSources m_Sources;
};
