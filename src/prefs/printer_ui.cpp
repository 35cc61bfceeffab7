/*
 * Lets a user edit a printer's device mode in the driver's own sheet and saves the confirmed
 * result, and opens the queue window. The settings path is one sequence: open the printer, read
 * its level-2 information, find a starting device mode, prompt, store. Whether the first open got
 * full access is carried along to the store step, which chooses its SetPrinterW levels by it. Two
 * file-wide function pointers, null at first, can take the place of the calls that put up a
 * window.
 */
#include "prefs/printer_ui.h"

#include <shellapi.h>
#include <winspool.h>

#include <vector>

#include "config/printer_handle.h"
#include "config/trace_scope.h"
#include "prefs/icon_install.h"

namespace {
DocumentPromptFn g_promptForTest = nullptr;
QueueWindowFn g_queueForTest = nullptr;

LONG Prompt(HANDLE printer, const wchar_t* name, DEVMODEW* out, DEVMODEW* in) {
    if (g_promptForTest != nullptr) return g_promptForTest(printer, name, out, in);
    return DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(name), out, in,
                               DM_IN_BUFFER | DM_OUT_BUFFER | DM_IN_PROMPT);
}

UniquePrinter OpenForSettings(const std::wstring& name, bool* administer) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    *administer = OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &h, &defaults) != FALSE;
    // A refused full-access open is no failure yet: the plain open below may still give a handle,
    // and the caller tests for an empty one.
    if (*administer) return UniquePrinter(h);
    return OpenPrinterForUse(name);
}

bool StoreDeviceMode(HANDLE printer, bool administer, PRINTER_INFO_2W* info2, DEVMODEW* mode) {
    if (administer) {
        info2->pDevMode = mode;
        // Level 2 writes the whole structure back; the null descriptor keeps the printer's
        // security out of that write.
        info2->pSecurityDescriptor = nullptr;
        if (SetPrinterW(printer, 2, reinterpret_cast<BYTE*>(info2), 0)) return true;
    }
    // Also reached with administer access when the level-2 write fails. The order matters: the
    // per-user level 9 is tried last, when the global level 8 is refused.
    PRINTER_INFO_8W global{mode};
    if (SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&global), 0)) return true;
    PRINTER_INFO_9W user{mode};
    return SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&user), 0) != FALSE;
}
}  // namespace

void SetDocumentPromptForTest(DocumentPromptFn fn) {
    g_promptForTest = fn;
}

void SetQueueWindowForTest(QueueWindowFn fn) {
    g_queueForTest = fn;
}

void ShowDocumentProperties(const std::wstring& printerName) {
    TraceScope trace(L"ShowDocumentProperties()");
    if (printerName.empty() || !IsMyTargetPrinter(printerName, kTargetOfDriverFamily)) return;
    bool administer = false;
    UniquePrinter printer = OpenForSettings(printerName, &administer);
    if (!printer) return;
    std::vector<BYTE> info = GetPrinterInfo2(printer.get());
    if (info.empty()) return;
    auto* info2 = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    auto* name = const_cast<LPWSTR>(printerName.c_str());
    // Mode 0 returns the bytes this driver needs, including its private data behind the DEVMODEW,
    // so sizeof(DEVMODEW) could be too small for the buffers below.
    const LONG size = DocumentPropertiesW(nullptr, printer.get(), name, nullptr, nullptr, 0);
    if (size <= 0) return;
    std::vector<BYTE> in;
    // Points into info or, for a printer without a device mode, into in, which is why in is
    // declared outside the branch. Both vectors must stay alive and unresized until the prompt
    // returns; info2 needs info until the store is done.
    DEVMODEW* current = info2->pDevMode;
    if (current == nullptr) {
        in.resize(static_cast<size_t>(size));
        current = reinterpret_cast<DEVMODEW*>(in.data());
        if (DocumentPropertiesW(nullptr, printer.get(), name, current, nullptr, DM_OUT_BUFFER) !=
            IDOK) {
            return;
        }
    }
    std::vector<BYTE> out(static_cast<size_t>(size));
    auto* result = reinterpret_cast<DEVMODEW*>(out.data());
    if (Prompt(printer.get(), printerName.c_str(), result, current) != IDOK) return;
    const bool stored = StoreDeviceMode(printer.get(), administer, info2, result);
    trace.Write(L"device mode stored : %d\n", stored ? 1 : 0);
}

bool OpenPrinterQueue(const std::wstring& printerName, HWND owner) {
    if (printerName.empty()) return false;
    if (g_queueForTest != nullptr) {
        g_queueForTest(owner, printerName.c_str());
    } else {
        SHInvokePrinterCommandW(owner, PRINTACTION_OPEN, printerName.c_str(), nullptr, TRUE);
    }
    return true;
}
