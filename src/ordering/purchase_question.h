// The purchase question ("open the ink purchase page?") and the buy-now link opener.
#pragma once

#include <windows.h>

#include <string>

class TraceScope;

// Asks with strings 31080 and 31090 of the module when the model section's "BuyInkMsgDlg" is 1
// (or the data file path is empty); IDOK or IDCANCEL, 1 when not asked.
int AskPurchaseQuestion(HWND owner, HMODULE resModule, const std::wstring& datFile,
                        const std::wstring& section, TraceScope& trace);

// PrBuyInkMsgDlg: currentDatFile is the model data file of the printer information record.
int BuyInkMsgDlg(HINSTANCE hInst, const wchar_t* printerName, const std::wstring& currentDatFile);

// The printer information record as the buy-now opener needs it.
struct BuyNowPrinter {
    std::wstring strDriverName;
    std::wstring strModelID;
    std::wstring strDatFileName;
    HMODULE hResModule = nullptr;  // the current resource module
};

// Opens the purchase page of the printer after the purchase question; extra is appended.
void OpenBuyNowURL(const BuyNowPrinter& printer, HWND owner, const std::wstring& extra);
