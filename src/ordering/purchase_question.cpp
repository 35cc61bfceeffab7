/*
 * Asks the user whether to open the ink purchase page and, on consent, opens it.
 * AskPurchaseQuestion shows the message box. BuyInkMsgDlg calls it after finding the model and
 * data file from a printer name, and only returns the answer; OpenBuyNowURL works from a filled
 * printer record and goes on to open the address. The model's data file can switch the question
 * off, which counts as a yes.
 */
#include "ordering/purchase_question.h"

#include "config/driver_files.h"
#include "config/driver_paths.h"
#include "config/model_data_file.h"
#include "config/registry_names.h"
#include "config/res_string.h"
#include "config/trace_scope.h"
#include "ordering/go_korva_url.h"
#include "ordering/web_address.h"
#include "ordering/web_links.h"
#include "resource_ids.h"

namespace {

constexpr wchar_t kDefaultCaption[] = L"Online Ink Purchase Utility";

}  // namespace

int AskPurchaseQuestion(HWND owner, HMODULE resModule, const std::wstring& datFile,
                        const std::wstring& section, TraceScope& trace) {
    const std::wstring question = LoadResString(IDS_BUYINKMSG, resModule);
    trace.Write(L"BuyInkMsg = %ls\n", question.c_str());
    std::wstring caption = LoadResString(IDS_BUYINKCAPTION, resModule);
    if (caption.empty()) caption = kDefaultCaption;
    if (!datFile.empty() && CModelDataFile(datFile, section).ReadInt(datkeys::kBuyInkMsgDlg) != 1) {
        // 1 is also the value of IDOK, so a caller that compares with IDOK goes on when the
        // question is switched off.
        return 1;
    }
    return KvMessageBox(owner, question.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONINFORMATION);
}

int BuyInkMsgDlg(HINSTANCE hInst, const wchar_t* printerName, const std::wstring& currentDatFile) {
    TraceScope trace(L"PrBuyInkMsgDlg");
    trace.Write(L"hInst = %#llx, lpszPrinterName = %ls\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hInst)),
                printerName != nullptr ? printerName : L"(null)");
    std::wstring model;
    DriverFiles files;
    if (printerName != nullptr && FindDriverFilesByPrinter(printerName, &files)) {
        model = ReadDriverModelName(files.strDataFile, files.strDriverName);
    }
    trace.Write(L"ModelID = %ls\n", model.c_str());
    if (hInst == nullptr || printerName == nullptr || model.empty()) {
        trace.Write(L"parameter error\n");
        return 1;
    }
    std::wstring datFile = currentDatFile;
    // The caller's data file wins; the search runs only when none was given.
    if (datFile.empty()) datFile = FindProfilePath(printerName, files.strDriverName, model);
    trace.Write(L"Driver = %ls\n", files.strDriverName.c_str());
    trace.Write(L"DatPath = %ls\n", datFile.c_str());
    return AskPurchaseQuestion(nullptr, hInst, datFile, model, trace);
}

void OpenBuyNowURL(const BuyNowPrinter& printer, HWND owner, const std::wstring& extra) {
    TraceScope trace(L"OpenBuyNowURL");
    trace.Write(L"OpenBuyNowURL() : start\n");
    std::wstring url = ReadIoUrlAddress(printer.strDriverName, regnames::kInkOrderUrl);
    const bool ask =
        printer.strDatFileName.empty() || CModelDataFile(printer.strDatFileName, printer.strModelID)
                                                  .ReadInt(datkeys::kBuyInkMsgDlg) == 1;
    if (ask) {
        // The switch was read just above, so empty paths are passed: they make the helper ask
        // without looking it up again.
        const int answer = AskPurchaseQuestion(owner, printer.hResModule, {}, {}, trace);
        if (owner != nullptr) {
            // Repaints the area the message box covered at once, before the shell call below can
            // keep this thread busy.
            InvalidateRect(owner, nullptr, TRUE);
            UpdateWindow(owner);
        }
        if (answer != IDOK) return;
    }
    // The prefix comes from the resource module, the middle from the driver's key and extra from
    // the caller; OpenWebAddress tests the joined text.
    url = LoadResString(IDS_INKORDERURL_PREFIX, printer.hResModule) + url + extra;
    trace.Write(L"open url = %ls\n", url.c_str());
    OpenWebAddress(owner, url);
}
