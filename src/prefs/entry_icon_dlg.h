// The entry-icon dialog (template 145): asks whether the printer's tray icon is wanted, with an
// animation of the taskbar with and without the icon. One per printer on the desktop.
#pragma once

#include <string>

#include "config/win_handles.h"
#include "window/base/modal_dialog.h"

class CEntryIconDlg : public CModalDialog {
  public:
    CEntryIconDlg(HINSTANCE resModule, HMODULE pictures);

    // The picture the animation shows now: 501 (with icon) or 500 (without).
    UINT CurrentPicture() const { return m_nFrame == 0 ? 501 : 500; }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void ShowFrame();

    HMODULE m_hPictures;
    UniqueGdiObject m_Frames[2];
    int m_nFrame = 0;
};

struct EntryIconArgs {
    std::wstring strPrinter;
    std::wstring strDriver;
    std::wstring strPort;
    std::wstring strModel;
    std::wstring strKeyPath;  // the printer's per-user key
    HINSTANCE hResModule = nullptr;
    HMODULE hPictures = nullptr;
};

// Name of the mutex that keeps one entry-icon dialog per printer.
std::wstring EntryIconMutexName(const std::wstring& printer);
// True when an entry-icon dialog for the printer is open somewhere on the desktop.
bool IsEntryIconDialogRunning(const std::wstring& printer);

// Shows the dialog: OK registers and starts the tray program, Cancel stores "TrayIconEnable" =
// 0. 0 after the dialog; -1 when another one for this printer is open.
int RunEntryIconDialog(const EntryIconArgs& args);

// The status window's offer of the entry icon: when the tray icon is wanted but the printer
// has no Run value, the launcher is started with a parameter file (unless such a dialog is
// already open). True when the launcher was started.
bool OfferEntryIcon(const std::wstring& printer, const std::wstring& driver,
                    const std::wstring& port, const std::wstring& keyPath);

// Object names hold no backslash; printer names on a server do.
std::wstring KernelObjectName(const std::wstring& prefix, const std::wstring& printer);
