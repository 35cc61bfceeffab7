/*
 * Asks the user about one printer's tray icon and acts on the answer, and also decides whether
 * that question should be raised at all. The offer checks the stored settings and then starts the
 * launcher with a parameter file. The dialog run holds a mutex named after the printer, and the
 * offer probes the same name, so the two agree on whether a dialog is already open. While the
 * dialog is up, a timer swaps two pictures.
 */
#include "prefs/entry_icon_dlg.h"

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "prefs/command_file.h"
#include "prefs/package_programs.h"
#include "prefs/startup_text.h"
#include "prefs/tray_start.h"
#include "resource_ids.h"
#include "window/base/scaled_bitmap.h"

namespace {
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameMs = 1000;
}  // namespace

std::wstring KernelObjectName(const std::wstring& prefix, const std::wstring& printer) {
    std::wstring name = prefix + printer;
    // Only the printer's part is changed, so a backslash in the prefix survives. Prefix "A_" with
    // printer "\\srv\p" gives "A_//srv/p".
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == L'\\' && i >= prefix.size()) name[i] = L'/';
    }
    return name;
}

std::wstring EntryIconMutexName(const std::wstring& printer) {
    return KernelObjectName(L"ENTRY_ICON_DLG_MUOBJNAME_", printer);
}

bool IsEntryIconDialogRunning(const std::wstring& printer) {
    // Opens but never creates the mutex, so asking does not itself make the name exist.
    UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, EntryIconMutexName(printer).c_str()));
    return mutex.valid();
}

CEntryIconDlg::CEntryIconDlg(HINSTANCE resModule, HMODULE pictures)
    : CModalDialog(IDD_ENTRY_ICON, resModule), m_hPictures(pictures) {}

BOOL CEntryIconDlg::OnInitDialog() {
    SetDlgItemTextW(m_hWnd, IDC_ENTRY_TEXT, LoadResString(IDS_ENTRY_TEXT, m_hResModule).c_str());
    // Drawn for 96 dots per inch; enlarged smoothly for the dialog's resolution, as the status
    // window's pictures are. The control takes the picture's size.
    m_Frames[0].reset(LoadBitmapForWindow(m_hPictures, IDB_TRAY_STYLE1, m_hWnd));
    m_Frames[1].reset(LoadBitmapForWindow(m_hPictures, IDB_TRAY_NONE, m_hWnd));
    ShowFrame();
    SetTimer(m_hWnd, kFrameTimer, kFrameMs, nullptr);
    // Started by the launcher in the background: come forward, or at least on top once.
    if (!SetForegroundWindow(m_hWnd)) {
        // Going topmost and straight back lifts the window above the others without pinning it
        // there. The flags make the zero position and size ignored.
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return TRUE;
}

void CEntryIconDlg::ShowFrame() {
    // The control is only lent the bitmap; m_Frames owns both for the dialog's lifetime, so each
    // can be shown again.
    SendDlgItemMessageW(m_hWnd, IDC_ENTRY_ANIMATION, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(m_Frames[m_nFrame].get()));
}

INT_PTR CEntryIconDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kFrameTimer) {
        // Alternates 0, 1, 0 and so on, which CurrentPicture reports as 501, 500, 501.
        m_nFrame = 1 - m_nFrame;
        ShowFrame();
        return TRUE;
    }
    // The window still exists at this message, so the timer can be stopped by its handle; the base
    // class then sees the message too.
    if (msg == WM_DESTROY) KillTimer(m_hWnd, kFrameTimer);
    return CModalDialog::DialogProc(msg, wParam, lParam);
}

int RunEntryIconDialog(const EntryIconArgs& args) {
    TraceScope trace(L"RunEntryIconDialog()");
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, EntryIconMutexName(args.strPrinter).c_str()));
    // CreateMutexW also succeeds for a name that exists, so only the last error tells a second
    // dialog from the first. It has to be read before another system call can change it.
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        trace.Write(L"Error CreateMutex(muiti execute error)\n");
        return -1;
    }
    CEntryIconDlg dialog(args.hResModule, args.hPictures);
    const INT_PTR result = dialog.DoModal(nullptr);
    // A result other than OK or Cancel leaves both the Run value and the stored setting as they
    // were.
    if (result == IDOK) {
        RegStartupEntry(1, args.strPrinter, args.strDriver, args.strPort, args.strModel);
        StartTrayIconExe(1, args.strPrinter, args.strDriver, args.strPort, args.strModel);
    } else if (result == IDCANCEL) {
        trace.Write(L"EntryDlg ID = Cancel\n");
        CRegKey key;
        if (key.Open(HKEY_CURRENT_USER, args.strKeyPath, false, KEY_ALL_ACCESS)) {
            key.WriteDword(regnames::kTrayIconEnable, 0);
        }
    }
    // Held until the answer has been carried out, so a second dialog for this printer cannot start
    // in between.
    ReleaseMutex(mutex.get());
    return 0;
}

bool OfferEntryIcon(const std::wstring& printer, const std::wstring& driver,
                    const std::wstring& port, const std::wstring& keyPath) {
    TraceScope trace(L"OfferEntryIcon()");
    CRegKey target;
    // A missing setting reads as 0 here, so a printer without one gets no offer.
    if (!target.Open(HKEY_CURRENT_USER, keyPath, false, KEY_READ) ||
        target.ReadDword(regnames::kTrayIconEnable, 0) == 0) {
        return false;
    }
    CRegKey run;
    // The Run value goes by the printer's name, or by the port when that name is empty; any text
    // in it means the icon is already registered.
    if (run.Open(HKEY_CURRENT_USER, regnames::kRunKey, false, KEY_READ) &&
        !run.ReadSz((printer.empty() ? port : printer).c_str()).empty()) {
        return false;
    }
    const std::wstring launcher = FindLauncherProgram(printer, driver);
    if (launcher.empty() || IsEntryIconDialogRunning(printer)) return false;
    std::wstring file;
    if (!WriteTempTextFile(EntryIconParamText(printer), false, &file)) return false;
    const std::wstring cmdLine = FuCommandLine(launcher, file);
    trace.Write(L"Entry icon param : %ls\n", cmdLine.c_str());
    if (!StartProgram(cmdLine)) {
        // After a successful start the file is left for the launcher to read; after a failed one
        // nobody would, so it is removed here.
        DeleteFileW(file.c_str());
        trace.Write(L"Kick Error Entry icon dialog\n");
        return false;
    }
    return true;
}
