/*
 * Starts the ink monitor program for one ink unless something speaks against it, and remembers the
 * start. InkMonitorExec looks for the program's mutex, asks PopupCheck for the registry memory,
 * checks that the names are complete, and only then starts the program through a command file. The
 * memory is written after a successful start, so a failed one does not block a later try.
 */
#include "ordering/ink_monitor.h"

#include <windows.h>

#include <cstdio>

#include "config/private_registry.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "ordering/command_file.h"
#include "ordering/ink_order_rules.h"

namespace {

constexpr DWORD kPopupLow = 1;
constexpr DWORD kPopupEmpty = 2;

}  // namespace

std::wstring CInkMonitor::InkKeyPath(int ink) const {
    wchar_t sub[32];
    std::swprintf(sub, 32, regnames::kPopupInkFormat, ink);
    return m_strUserKey + L"\\" + regnames::kIcJp + L"\\" + sub;
}

bool CInkMonitor::PopupCheck(const std::wstring& printer, const std::wstring& kind, int ink) const {
    if (printer.empty() || m_strUserKey.empty()) return false;
    CRegKey key;
    if (!key.Open(HKEY_CURRENT_USER, InkKeyPath(ink), false, KEY_READ)) return false;
    // Missing values read as 0, the state that holds back neither kind.
    return InkMonitorPopupAllowed(key.ReadDword(regnames::kIsPopup, 0),
                                  key.ReadDword(regnames::kPopup, 0), kind);
}

int CInkMonitor::InkMonitorExec(const std::wstring& printer, const std::wstring& driver,
                                const std::wstring& port, const std::wstring& model,
                                const std::wstring& kind, int ink) {
    TraceScope trace(L"CInkMonitor::InkMonitorExec");
    const std::wstring mutexName = InkMonitorMutexName(printer, ink);
    // Only the existence of the mutex counts; it is never waited on.
    if (UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, mutexName.c_str())); mutex) {
        trace.Write(L"Mutex Find\n");
        return 0;
    }
    if (!PopupCheck(printer, kind, ink)) {
        trace.Write(L"PopupCheck FALSE\n");
        return 0;
    }
    const std::wstring program = GetPrivateRegString(
        printer, driver, regnames::kDriverKeyPrefix + driver, regnames::kInkMonitorName);
    trace.Write(L"cDatReader.GetPrivateRegString : csInstallPath : %ls\n", program.c_str());
    static constexpr const wchar_t* kMissing[] = {
        L"Printer Name don't find\n", L"Driver Name don't find\n", L"Port Name don't find\n",
        L"ModelID Name don't find\n"};
    // Runs parallel to kMissing: a new name needs its message at the same index and a higher loop
    // bound.
    const std::wstring* names[] = {&printer, &driver, &port, &model};
    for (size_t i = 0; i < 4; ++i) {
        if (names[i]->empty()) {
            trace.Write(kMissing[i]);
            return 0;
        }
    }
    if (kind.empty()) return 0;
    const std::optional<std::wstring> text =
        BuildInkMonitorCommandText({printer, driver, port, model, kind, ink});
    if (!text) {
        trace.Write(L"command text refused: a value holds a quote or a line break\n");
        return 0;
    }
    if (StartWithCommandFile(program, *text, trace) == 0) return 0;
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, InkKeyPath(ink), false, KEY_ALL_ACCESS)) {
        // These are the values InkMonitorPopupAllowed compares: after 1 another "L" is refused but
        // "E" still passes, after 2 both are refused.
        key.WriteDword(regnames::kPopup, kind == L"L" ? kPopupLow : kPopupEmpty);
    }
    return 1;
}
