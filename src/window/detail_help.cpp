#include "window/detail_help.h"

#include <winspool.h>

#include "config/printer_handle.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {
constexpr UINT kHhHelpContext = 0x000F;  // HH_HELP_CONTEXT
using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

DetailHelpViewers g_Viewers;

HWND RealHtmlHelp(HWND owner, const wchar_t* file, DWORD context) {
    // The viewer stays loaded for the process: its window outlives the call.
    static UniqueModule viewer(LoadLibraryW(L"hhctrl.ocx"));
    const HtmlHelpFn help = viewer ? ModuleProc<HtmlHelpFn>(viewer.get(), "HtmlHelpW") : nullptr;
    return help != nullptr ? help(owner, file, kHhHelpContext, context) : nullptr;
}

BOOL RealWinHelp(HWND owner, const wchar_t* file, DWORD context) {
    return WinHelpW(owner, file, HELP_CONTEXT, context);
}
}  // namespace

std::wstring PrinterDriverHelpFile(const std::wstring& printerName) {
    if (printerName.empty()) return {};
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return {};
    const std::vector<BYTE> info = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer.get(), nullptr, 3, data, size, needed) != FALSE;
    });
    if (info.size() < sizeof(DRIVER_INFO_3W)) return {};
    const auto* info3 = reinterpret_cast<const DRIVER_INFO_3W*>(info.data());
    return info3->pHelpFile != nullptr ? info3->pHelpFile : std::wstring();
}

HWND ShowDetailHelp(HWND owner, const std::wstring& helpFile, DWORD context) {
    TraceScope trace(L"CDetail::ShowHelp");
    trace.Write(L"HelpFile = %ls, Context = %lu\n", helpFile.c_str(), context);
    if (helpFile.empty()) return nullptr;
    if (IsHelpFile(helpFile.c_str()) == 1) {
        auto html = g_Viewers.pfnHtmlHelp != nullptr ? g_Viewers.pfnHtmlHelp : &RealHtmlHelp;
        return html(owner, helpFile.c_str(), context);
    }
    auto classic = g_Viewers.pfnWinHelp != nullptr ? g_Viewers.pfnWinHelp : &RealWinHelp;
    classic(owner, helpFile.c_str(), context);
    return nullptr;
}

DetailHelpViewers SetDetailHelpViewersForTest(DetailHelpViewers viewers) {
    const DetailHelpViewers previous = g_Viewers;
    g_Viewers = viewers;
    return previous;
}
